/*
 * Implements copying, resetting and encoding lookup for the options that accompany a document load
 * or save. CopyFrom runs down the class chain: the base takes the encoding and the common
 * settings, then the derived class casts the source to its own type and takes its own switches if
 * the cast succeeds. DoReset is layered the same way, with the overrides putting back by hand what
 * the notification base does not. A stored code page of 0 is resolved only when the encoding is
 * read, so copies pass on the raw 0 and not the number it stands for at that moment.
 */
#include "formats/core/importer_options.h"

#include "base/code_page.h"
#include "base/exception.h"
#include "base/text_encoding.h"

namespace qw {
namespace {

const std::u16string kDefaultNoteNumberFormat = u"[%0:s]";

// An empty string counts as not set, so an empty format, separator or prefix cannot be chosen:
// setting "" brings the fallback back.
std::u16string OrDefault(const std::u16string& value, std::u16string fallback) {
  return value.empty() ? std::move(fallback) : value;
}

// 0 stands for the system default; any other number must be one the code-page layer knows.
bool IsAcceptedCodePage(int32_t code_page) {
  return code_page == 0 || IsCodePageSupported(code_page);
}

}  // namespace

DocumentImporterOptions::DocumentImporterOptions()
    : update_field_(std::make_unique<qw::UpdateFieldOptions>()) {
  // The owned object is created once and later only copied into, never replaced, so this
  // subscription holds for the lifetime of the options.
  SubscribeInnerOptions(*update_field_);
}

DocumentImporterOptions::~DocumentImporterOptions() = default;

void DocumentImporterOptions::CopyFrom(const IImporterOptions& source) {
  const auto* other = dynamic_cast<const DocumentImporterOptions*>(&source);
  if (other == nullptr) return;
  // Copies the stored value, not ActualEncoding(): a source at 0 leaves this object at 0, still
  // following the system, where the resolved number would look like an explicit choice. The setter
  // is virtual, so a derived class can refuse the encoding here.
  SetActualEncoding(other->actual_encoding_.Get());
  line_break_substitute_ = other->line_break_substitute_;
  update_field_->CopyFrom(*other->update_field_);
}

int32_t DocumentImporterOptions::ActualEncoding() const {
  const int32_t code_page = actual_encoding_.Get();
  return code_page != 0 ? code_page : SystemAnsiCodePage();
}

void DocumentImporterOptions::SetActualEncoding(int32_t code_page) {
  // An unknown code page is dropped without an error; a caller that must know whether it was taken
  // has to read the encoding back.
  if (IsAcceptedCodePage(code_page)) actual_encoding_.Set(code_page);
}

void DocumentImporterOptions::Assign(const DocumentImporterOptions* source) {
  // CopyFrom and DoReset are virtual, so the switches of the derived class are covered too. The
  // two branches differ for the source address: a copy leaves it alone, a reset clears it.
  Locked([this, source] {
    if (source != nullptr)
      CopyFrom(*source);
    else
      DoReset();
  });
}

void DocumentImporterOptions::DoReset() {
  RichEditNotificationOptions::DoReset();
  // The encoding option is marked Kept, so the base reset passes it over and it is put back here.
  // Writing to the option directly also gets past the virtual setter, which RTF options override
  // to do nothing.
  actual_encoding_.Set(DefaultActualEncoding());
  source_uri_.clear();
  line_break_substitute_ = qw::LineBreakSubstitute::None;
  update_field_->Reset();
}

void DocumentExporterOptions::CopyFrom(const IExporterOptions& source) {
  if (const auto* other = dynamic_cast<const DocumentExporterOptions*>(&source))
    SetActualEncoding(other->actual_encoding_.Get());
}

int32_t DocumentExporterOptions::ActualEncoding() const {
  const int32_t code_page = actual_encoding_.Get();
  return code_page != 0 ? code_page : SystemAnsiCodePage();
}

void DocumentExporterOptions::SetActualEncoding(int32_t code_page) {
  if (IsAcceptedCodePage(code_page)) actual_encoding_.Set(code_page);
}

void DocumentExporterOptions::Assign(const IExporterOptions* source) {
  // Returns before the lock is taken, so a null source does not even open an empty change.
  if (source == nullptr) return;
  Locked([this, source] { CopyFrom(*source); });
}

void DocumentExporterOptions::DoReset() {
  RichEditNotificationOptions::DoReset();
  // The default comes from a virtual method: HTML options return to 65001 here without a DoReset
  // of their own, the other writers to 0.
  actual_encoding_.Set(DefaultActualEncoding());
  target_uri_.clear();
}

void PlainTextDocumentImporterOptions::CopyFrom(const IImporterOptions& source) {
  DocumentImporterOptions::CopyFrom(source);
  if (const auto* other = dynamic_cast<const PlainTextDocumentImporterOptions*>(&source)) {
    SetAutoDetectEncoding(other->AutoDetectEncoding());
    // The base copy has already stored the source's code page. With 1251 in the source, Encoding()
    // is 1251 on both sides by now and SetEncoding does not call the setter a second time.
    SetEncoding(other->Encoding());
  }
}

// Every switch of RTF options is copied, the tracked-deletion one too, so that a copy loads as
// the original would.
void RtfDocumentImporterOptions::CopyFrom(const IImporterOptions& source) {
  // The base hands the encoding to the virtual setter, which does nothing for RTF, so only the
  // line-break substitute and the field switches arrive from it.
  DocumentImporterOptions::CopyFrom(source);
  if (const auto* other = dynamic_cast<const RtfDocumentImporterOptions*>(&source)) {
    suppress_last_paragraph_delete_ = other->suppress_last_paragraph_delete_;
    copy_single_cell_as_text_ = other->copy_single_cell_as_text_;
    paste_from_ie_ = other->paste_from_ie_;
    SetIgnoreDeletedText(other->IgnoreDeletedText());
  }
}

void RtfDocumentImporterOptions::DoReset() {
  DocumentImporterOptions::DoReset();
  // These three are plain members unknown to the notification base, so a new plain switch needs a
  // line here as well as in CopyFrom.
  suppress_last_paragraph_delete_ = false;
  copy_single_cell_as_text_ = false;
  paste_from_ie_ = false;
}

RichEditDocumentFormat OpenDocumentImporterOptions::Format() const {
  ThrowNotImplementedException();
}

int32_t DefaultRtfCodePage() {
  const int32_t code_page = SystemAnsiCodePage();
  switch (code_page) {
    case 65000:
    case 65001:
    case 1200:
    case 1201:
      // A system page of 65001 gives 1252, while 1251 is returned as it is.
      return 1252;
    default:
      return code_page;
  }
}

void PlainTextDocumentExporterOptions::CopyFrom(const IExporterOptions& source) {
  DocumentExporterOptions::CopyFrom(source);
  const auto* other = dynamic_cast<const PlainTextDocumentExporterOptions*>(&source);
  if (other == nullptr) return;
  // This switch and the end note separator are plain members; the rest go through setters of
  // options. The list is kept by hand, so a new setting is lost in copies until it is added here.
  write_encoding_preamble_ = other->write_encoding_preamble_;
  SetExportBulletsAndNumbering(other->ExportBulletsAndNumbering());
  SetExportFinalParagraphMark(other->ExportFinalParagraphMark());
  SetExportHiddenText(other->ExportHiddenText());
  SetFieldCodeStartMarker(other->FieldCodeStartMarker());
  SetFieldCodeEndMarker(other->FieldCodeEndMarker());
  SetFieldResultEndMarker(other->FieldResultEndMarker());
  SetFootNoteNumberStringFormat(other->FootNoteNumberStringFormat());
  SetEndNoteNumberStringFormat(other->EndNoteNumberStringFormat());
  SetFootNoteSeparator(other->FootNoteSeparator());
  end_note_separator_ = other->end_note_separator_;
}

void PlainTextDocumentExporterOptions::DoReset() {
  DocumentExporterOptions::DoReset();
  // Only the two plain members need resetting here, and the preamble goes back to on, matching its
  // initial value in the class.
  write_encoding_preamble_ = true;
  end_note_separator_.clear();
}

std::u16string PlainTextDocumentExporterOptions::ActualFootNoteNumberStringFormat() const {
  return OrDefault(FootNoteNumberStringFormat(), kDefaultNoteNumberFormat);
}

std::u16string PlainTextDocumentExporterOptions::ActualEndNoteNumberStringFormat() const {
  return OrDefault(EndNoteNumberStringFormat(), kDefaultNoteNumberFormat);
}

std::u16string PlainTextDocumentExporterOptions::ActualFootNoteSeparator() const {
  return OrDefault(FootNoteSeparator(), std::u16string(60, u'-'));
}

std::u16string PlainTextDocumentExporterOptions::ActualEndNoteSeparator() const {
  return OrDefault(end_note_separator_, std::u16string(60, u'-'));
}

void OpenXmlDocumentExporterOptions::CopyFrom(const IExporterOptions& source) {
  DocumentExporterOptions::CopyFrom(source);
  const auto* other = dynamic_cast<const OpenXmlDocumentExporterOptions*>(&source);
  if (other == nullptr) return;
  SetAllowAlternateStyleNames(other->AllowAlternateStyleNames());
  SetAlternateImageFolder(other->AlternateImageFolder());
  SetLimitBookmarkNameTo40Chars(other->LimitBookmarkNameTo40Chars());
  SetLimitStyleNameTo253Chars(other->LimitStyleNameTo253Chars());
  SetLimitFontNameTo31Chars(other->LimitFontNameTo31Chars());
}

RtfDocumentExporterOptions::RtfDocumentExporterOptions()
    : compatibility_(std::make_unique<RtfDocumentExporterCompatibilityOptions>()) {}

RtfDocumentExporterOptions::~RtfDocumentExporterOptions() = default;

void RtfDocumentExporterOptions::CopyFrom(const IExporterOptions& source) {
  DocumentExporterOptions::CopyFrom(source);
  const auto* other = dynamic_cast<const RtfDocumentExporterOptions*>(&source);
  if (other == nullptr) return;
  SetWrapContentInGroup(other->WrapContentInGroup());
  SetListExportFormat(other->ListExportFormat());
  // Copies the values into the existing object, so references obtained from Compatibility() stay
  // valid and the two options objects share nothing.
  compatibility_->CopyFrom(*other->compatibility_);
  SetExportFinalParagraphMark(other->ExportFinalParagraphMark());
}

void RtfDocumentExporterOptions::DoReset() {
  DocumentExporterOptions::DoReset();
  // The compatibility switches live in a separate options object, so the reset of this one does
  // not reach them.
  compatibility_->Reset();
}

// The base member starts at 0, so UTF-8 has to be stored here. It must agree with
// DefaultActualEncoding(), or a reset would leave options that no longer count as having the
// default encoding.
HtmlDocumentExporterOptions::HtmlDocumentExporterOptions() { StoreActualEncoding(kCodePageUtf8); }

bool HtmlDocumentExporterOptions::IsDefaultEncoding() const {
  // Compares the resolved page, so a stored 0 also counts as default on a system whose ANSI code
  // page is UTF-8.
  return ActualEncoding() == kCodePageUtf8;
}

void HtmlDocumentExporterOptions::CopyFrom(const IExporterOptions& source) {
  DocumentExporterOptions::CopyFrom(source);
  // MHT options derive from this class and pass the cast, so their HTML switches are copied as
  // well.
  const auto* other = dynamic_cast<const HtmlDocumentExporterOptions*>(&source);
  if (other == nullptr) return;
  SetHtmlNumberingListExportFormat(other->HtmlNumberingListExportFormat());
  SetCssPropertiesExportType(other->CssPropertiesExportType());
  SetExportRootTag(other->ExportRootTag());
  SetUriExportType(other->UriExportType());
  SetEmbedImages(other->EmbedImages());
  SetTabMarker(other->TabMarker());
  SetFontUnit(other->FontUnit());
  SetUnderlineTocHyperlinks(other->UnderlineTocHyperlinks());
  SetOverrideImageResolution(other->OverrideImageResolution());
  SetFootNoteNumberStringFormat(other->FootNoteNumberStringFormat());
  SetEndNoteNumberStringFormat(other->EndNoteNumberStringFormat());
  SetDisposeConvertedImagesImmediately(other->DisposeConvertedImagesImmediately());
  SetDefaultCharacterPropertiesExportToCss(other->DefaultCharacterPropertiesExportToCss());
  SetExportImageSize(other->ExportImageSize());
  SetKeepExternalImageSize(other->KeepExternalImageSize());
  SetUseHtml5(other->UseHtml5());
  SetIgnoreParagraphOutlineLevel(other->IgnoreParagraphOutlineLevel());
  SetScaleEmbeddedImages(other->ScaleEmbeddedImages());
}

std::u16string HtmlDocumentExporterOptions::ActualFootNoteNumberStringFormat() const {
  return OrDefault(FootNoteNumberStringFormat(), kDefaultNoteNumberFormat);
}

std::u16string HtmlDocumentExporterOptions::ActualEndNoteNumberStringFormat() const {
  return OrDefault(EndNoteNumberStringFormat(), kDefaultNoteNumberFormat);
}

std::u16string HtmlDocumentExporterOptions::ActualFootNoteNamePrefix() const {
  // Unlike the number formats, the two prefixes have different fallbacks, so unset footnote and
  // endnote prefixes do not coincide.
  return OrDefault(FootNoteNamePrefix(), u"_ftn");
}

std::u16string HtmlDocumentExporterOptions::ActualEndNoteNamePrefix() const {
  return OrDefault(EndNoteNamePrefix(), u"_endn");
}

// Without this override MHT options would inherit Html as their format. Code that handles options
// of mixed kinds must be ready for Format() to throw.
RichEditDocumentFormat MhtDocumentExporterOptions::Format() const {
  ThrowNotImplementedException();
}

RichEditDocumentFormat OpenDocumentExporterOptions::Format() const {
  ThrowNotImplementedException();
}

RichEditDocumentFormat WordMLDocumentExporterOptions::Format() const {
  ThrowNotImplementedException();
}

DocDocumentExporterOptions::DocDocumentExporterOptions()
    : compatibility_(std::make_unique<DocDocumentExporterCompatibilityOptions>()) {}

DocDocumentExporterOptions::~DocDocumentExporterOptions() = default;

void DocDocumentExporterOptions::CopyFrom(const IExporterOptions& source) {
  DocumentExporterOptions::CopyFrom(source);
  if (const auto* other = dynamic_cast<const DocDocumentExporterOptions*>(&source))
    compatibility_->CopyFrom(*other->compatibility_);
}

void DocDocumentExporterOptions::DoReset() {
  DocumentExporterOptions::DoReset();
  // As with RTF, the nested object needs its own reset.
  compatibility_->Reset();
}

}  // namespace qw
