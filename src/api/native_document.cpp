/*
 * Implements the document API over a whole model: loading, saving and merging, caret and
 * selection, protection, clipboard, and the collections and default properties it makes on
 * request. Content is replaced along two paths. The object's own loads and setters go through
 * ReplaceContent, while a clear from elsewhere arrives at OnInnerDocumentCleared; both end in
 * ContentReplaced, which moves the object to the model's new main story. The flags replacing_ and
 * rebuilt_for_replacement_ keep one replacement from being handled twice. Calls that need the
 * user's selection or the active view go through a control and do nothing without one.
 */
#include "api/native_document.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "api/api_errors.h"
#include "api/character_properties.h"
#include "api/mail_merge_options.h"
#include "api/numbering_lists.h"
#include "api/paragraph_properties.h"
#include "api/sections.h"
#include "api/selections.h"
#include "api/styles.h"
#include "api/table_properties.h"
#include "base/exception.h"
#include "base/finally.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/internal_api.h"
#include "model/copy/copy_selection_manager.h"
#include "model/core/selection_ranges.h"
#include "model/core/service_manager.h"
#include "model/document/document_events.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/document_table_defaults.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section_headers_footers.h"
#include "model/formatting/document_info.h"
#include "model/formatting/document_protection_properties.h"
#include "model/marks/document_protection.h"
#include "model/story/selection.h"
#include "platform/input/clipboard.h"

namespace qw {
namespace {

// The default properties are asked of the document at every call: the model makes new ones with
// new content, and an object handed out before the content was replaced stays with the old life.
struct DocumentLife {
  // Weak, so that properties a caller still holds do not keep the document object alive.
  std::weak_ptr<NativeSubDocument> document;
  uint32_t generation;
  qw::DocumentModel& Check() const {
    const std::shared_ptr<NativeSubDocument> alive = document.lock();
    // Three ways to be out of date: the object is gone, it is no longer valid, or it stands on
    // newer content. A getter made in generation 3 raises as soon as the document reports 4.
    if (!alive || !alive->IsValid() || alive->Generation() != generation)
      ThrowInvalidOperationException(kNotValidMessage);
    return alive->DocumentModel();
  }
};

}  // namespace

NativeDocument::NativeDocument(qw::DocumentModel& model,
                               std::unique_ptr<IDocumentApiControl> control,
                               StoryObjectsMaker make_objects)
    : NativeSubDocument(*model.MainPieceTable(), nullptr, make_objects),
      control_(std::move(control)) {
  // The base is built with no main document, so the object is entered as its own main document
  // here.
  SetMainDocument(this);
}

NativeDocument::~NativeDocument() {
  // A valid one still has its model: it and its sections let go of the model's events.
  if (IsValid()) {
    // The class is named because a virtual call from a destructor goes no further than this class
    // anyway.
    NativeDocument::UnsubscribeInternalAPIEventsCore();
    if (sections_) sections_->Detach();
  }
  // Needs no model: a caller may still hold the collection.
  if (numbering_lists_) numbering_lists_->Detach();
  if (abstract_lists_) abstract_lists_->Detach();
}

void NativeDocument::DestroyObjects() {
  NativeSubDocument::DestroyObjects();
  // Detach comes before reset here and below: reset only gives up this object's share, and a
  // caller who still holds the collection must find it cut off from the model.
  if (sections_) sections_->Detach();
  sections_.reset();
  if (numbering_lists_) numbering_lists_->Detach();
  numbering_lists_.reset();
  if (styles_) styles_->Release();
  styles_.reset();
  if (abstract_lists_) abstract_lists_->Detach();
  abstract_lists_.reset();
  selections_.reset();
  // The stories they stand on may go with the content.
  for (const auto& opened : opened_)
    if (const auto document = opened.lock()) document->Finalize();
  // The entries are weak, so clearing the list frees no sub-document; one that a caller still
  // holds stays behind, finalized.
  opened_.clear();
}

void NativeDocument::SubscribeInternalAPIEventsCore() {
  // Two events are followed: the inner clear, which comes while the content goes, and the
  // announcement of the replacement, which can come much later.
  SubscribeDocumentModelEvents();
  document_replaced_token_ =
      GetInternalAPI().DocumentReplaced().Add([this](InternalAPI*, const EventArgs&) {
        // The object rebuilt itself when the content was cleared: the announcement, which waits
        // for the outermost update's end, must not let go of what was handed out since.
        const bool rebuilt = std::exchange(rebuilt_for_replacement_, false);
        // Under ReplaceContent the guard there does the rebuild; after a clear from elsewhere it
        // has been done already. Only a replacement that came with neither is rebuilt here. The
        // flag is lowered as it is read, so it holds back one announcement and not the next.
        if (!replacing_ && !rebuilt) ContentReplaced();
      });
}

void NativeDocument::UnsubscribeInternalAPIEventsCore() {
  UnsubscribeDocumentModelEvents();
  GetInternalAPI().DocumentReplaced().Remove(document_replaced_token_);
  document_replaced_token_ = kNoEventToken;
}

void NativeDocument::SubscribeDocumentModelEvents() {
  // The handler holds a bare pointer to this object, so the subscription must end before the
  // object does; the destructor sees to that while the object is valid.
  document_cleared_token_ = DocumentModel().Events().InnerDocumentCleared().Add(
      [this](qw::DocumentModel*, const EventArgs&) { OnInnerDocumentCleared(); });
}

void NativeDocument::UnsubscribeDocumentModelEvents() {
  DocumentModel().Events().InnerDocumentCleared().Remove(document_cleared_token_);
  document_cleared_token_ = kNoEventToken;
}

void NativeDocument::OnInnerDocumentCleared() {
  // The model clears inside an update of its own; the replacement is announced when the
  // outermost one ends, by which time the object stands on the new content already.
  rebuilt_for_replacement_ = true;
  // Under ReplaceContent the objects were let go beforehand and its guard rebuilds, so the flag is
  // all that is needed. It is raised before this return because an update opened by a caller may
  // outlast ReplaceContent: the announcement then arrives with replacing_ already false and would
  // rebuild a second time.
  if (replacing_) return;
  // The clear has freed the other stories already: their objects must not reach them.
  for (const auto& opened : opened_)
    if (const auto document = opened.lock()) document->ContentCleared(/*story_freed=*/true);
  opened_.clear();
  // The main story's object stays, emptied: this object lets go of what it showed of it.
  ContentCleared(/*story_freed=*/false);
  ContentReplaced();
}

std::shared_ptr<IRichEditSectionCollection> NativeDocument::Sections() {
  CheckValid();
  // Made at the first call and shared by later ones until DestroyObjects drops it; the next call
  // then makes a new one. The other collections follow the same pattern.
  if (!sections_) sections_ = std::make_shared<NativeSectionCollection>(*this);
  return sections_;
}

std::shared_ptr<IRichEditSubDocument> NativeDocument::ActiveSubDocument() {
  CheckValid();
  // Needs the document to be owned by a shared pointer; otherwise shared_from_this raises.
  std::shared_ptr<IRichEditSubDocument> self = shared_from_this();
  auto* active = dynamic_cast<qw::PieceTable*>(DocumentModel().ActivePieceTable());
  // The main story is answered with this object itself and not with a second sub-document over it,
  // so what the caller gets is still the whole document.
  if (active == nullptr || active == &PieceTable()) return self;
  const ContentTypeBase& kind = *active->ContentType();
  // A comment's positions would address the main story at the comment's offsets.
  if (kind.IsComment()) throw NotImplementedException();
  // These stories count positions from their own start, so each needs a sub-document of its own. A
  // story of any other kind falls back to the main document.
  if (kind.IsHeaderFooter() || kind.IsTextBox() || kind.IsNote()) return OpenSubDocument(*active);
  return self;
}

std::shared_ptr<IRichEditSection> NativeDocument::InsertSectionCore(
    const IRichEditDocumentPosition& position, bool append) {
  CheckDocumentPosition(position);
  const int32_t log_position = NormalizeLogPosition(position.ToInt());
  // Taken before the insertion, so the section handed back is the one that stands afterwards at
  // the index the position's section had. For a position in section 1 that is item 1 of the longer
  // list; an append gives the last item instead.
  const int32_t index = DocumentModel().FindSectionIndex(log_position);
  DocumentModel().InsertSection(log_position);
  const std::shared_ptr<IRichEditSectionCollection> sections = Sections();
  if (append && sections->Count() > 0) return sections->GetItem(sections->Count() - 1);
  if (index < 0 || index >= sections->Count()) return nullptr;
  return sections->GetItem(index);
}

std::shared_ptr<IRichEditSection> NativeDocument::InsertSection(
    const DocumentPositionPtr& position) {
  CheckValid();
  if (!position) ThrowInvalidOperationException(kOtherDocumentMessage);
  return InsertSectionCore(*position, /*append=*/false);
}

std::shared_ptr<IRichEditSection> NativeDocument::AppendSection() {
  CheckValid();
  return InsertSectionCore(*EndPosition(), /*append=*/true);
}

std::shared_ptr<IRichEditSection> NativeDocument::GetSection(const DocumentPositionPtr& position) {
  CheckValid();
  if (!position) ThrowInvalidOperationException(kOtherDocumentMessage);
  const NativeDocumentPosition& native = AsNativePosition(*position);
  int32_t index = -1;
  const auto* header_footer = native.Document() ? dynamic_cast<const SectionHeaderFooterBase*>(
                                                      native.Document()->PieceTable().ContentType())
                                                : nullptr;
  // A position in a header or footer counts from the start of that story, so looking it up in the
  // main story would name an unrelated section. The header or footer is asked for its section
  // instead, provided its sub-document belongs to this document.
  if (header_footer != nullptr && native.Document()->MainDocument() == this) {
    native.Document()->CheckValid();
    index = header_footer->GetSectionIndex();
  } else {
    // Everything else must be a position of the main story, also one without a sub-document, for
    // which the header test above gave null.
    CheckDocumentPosition(*position);
    index = DocumentModel().FindSectionIndex(position->ToInt());
  }
  const std::shared_ptr<IRichEditSectionCollection> sections = Sections();
  // None instead of an error when no section answers to the position.
  if (index < 0 || index >= sections->Count()) return nullptr;
  return sections->GetItem(index);
}

std::shared_ptr<IRichEditNumberingListCollection> NativeDocument::NumberingLists() {
  CheckValid();
  if (!numbering_lists_) numbering_lists_ = std::make_shared<NativeNumberingListCollection>(*this);
  return numbering_lists_;
}

NativeStyles& NativeDocument::Styles() {
  CheckValid();
  // One object stands behind all three style collections. The reference is good until
  // DestroyObjects drops it, so callers ask for it anew each time.
  if (!styles_) styles_ = std::make_unique<NativeStyles>(*this);
  return *styles_;
}

std::shared_ptr<IRichEditCharacterStyleCollection> NativeDocument::CharacterStyles() {
  return Styles().CharacterStyles();
}

std::shared_ptr<IRichEditParagraphStyleCollection> NativeDocument::ParagraphStyles() {
  return Styles().ParagraphStyles();
}

std::shared_ptr<IRichEditTableStyleCollection> NativeDocument::TableStyles() {
  return Styles().TableStyles();
}

std::shared_ptr<IRichEditTablePropertiesBase> NativeDocument::DefaultTableProperties() {
  CheckValid();
  if (!default_table_properties_) {
    // The getter answers the model the document object stands on at each call; the object may
    // outlive the document object, which it does not keep alive.
    default_table_properties_ = std::make_shared<NativeDefaultTableProperties>(
        *this, [life = DocumentLife{weak_from_this(), Generation()}]() -> TableProperties& {
          // The check runs when the getter is called and not when the object is made, so
          // properties held across a replacement raise instead of reaching the old content.
          return life.Check().TableDefaults().DefaultTableProperties();
        });
  }
  return default_table_properties_;
}

std::shared_ptr<IRichEditAbstractNumberingListCollection> NativeDocument::AbstractNumberingLists() {
  CheckValid();
  if (!abstract_lists_)
    abstract_lists_ = std::make_shared<NativeAbstractNumberingListCollection>(*this);
  return abstract_lists_;
}

std::shared_ptr<NativeSubDocument> NativeDocument::OpenSubDocument(qw::PieceTable& story) {
  CheckValid();
  // Callers drop sub-documents whenever they like and leave dead entries behind; swept at each
  // opening, the list does not grow with every look at a header.
  std::erase_if(opened_, [](const auto& opened) { return opened.expired(); });
  std::shared_ptr<NativeSubDocument> document =
      NativeSubDocument::Create(story, this, ObjectsMaker());
  // Remembered so that a replacement of the content can reach the object and cut it off from its
  // story.
  opened_.push_back(document);
  return document;
}

void NativeDocument::SetMeasurementUnit(RichEditDocumentUnit value) {
  measurement_unit_ = value;
  UnitsChanged();
}

void NativeDocument::ContentReplaced() {
  // The cached defaults carry the old generation and would raise at their next use, so the next
  // request has to make new ones.
  default_character_properties_.reset();
  default_paragraph_properties_.reset();
  default_table_properties_.reset();
  // Comes before Reinitialize, so that whatever is set up there finds the new main story.
  SetPieceTable(*DocumentModel().MainPieceTable());
  Reinitialize();
}

// The one path for content this object replaces itself: the old objects go, the callback works on
// the internal API, and the object is rebuilt as the scope ends.
template <typename F>
void NativeDocument::ReplaceContent(F&& replace) {
  CheckValid();
  // The objects over the stories let go while those still live: the stories go with the content.
  DestroyObjects();
  // Rebuilt once, also when a reader failed: it may have left a new empty document.
  replacing_ = true;
  const Finally rebuild([&] {
    replacing_ = false;
    ContentReplaced();
  });
  // While the callback runs, the clear and the announcement find replacing_ set and leave the
  // rebuild to the guard. An exception reaches the caller only after that rebuild.
  replace(GetInternalAPI());
}

std::u16string NativeDocument::Text() {
  CheckValid();
  return GetInternalAPI().Text();
}

void NativeDocument::SetText(std::u16string_view value) {
  ReplaceContent([&](InternalAPI& api) { api.SetText(value); });
}

std::u16string NativeDocument::RtfText() {
  CheckValid();
  return GetInternalAPI().RtfText();
}

void NativeDocument::SetRtfText(std::u16string_view value) {
  ReplaceContent([&](InternalAPI& api) { api.SetRtfText(value); });
}

std::vector<uint8_t> NativeDocument::OpenXmlBytes() {
  CheckValid();
  return GetInternalAPI().OpenXmlBytes();
}

void NativeDocument::SetOpenXmlBytes(const std::vector<uint8_t>& value) {
  ReplaceContent([&](InternalAPI& api) { api.SetOpenXmlBytes(value); });
}

std::vector<uint8_t> NativeDocument::DocBytes() {
  CheckValid();
  return GetInternalAPI().DocBytes();
}

void NativeDocument::SetDocBytes(const std::vector<uint8_t>& value) {
  ReplaceContent([&](InternalAPI& api) { api.SetDocBytes(value); });
}

void NativeDocument::CreateNewDocument() {
  ReplaceContent([](InternalAPI& api) { api.CreateNewDocument(); });
}

std::shared_ptr<IRichEditCharacterPropertiesBase> NativeDocument::DefaultCharacterProperties() {
  CheckValid();
  if (!default_character_properties_) {
    default_character_properties_ = std::make_shared<NativeDefaultCharacterProperties>(
        [life = DocumentLife{weak_from_this(), Generation()}]() -> CharacterProperties& {
          return life.Check().DefaultCharacterProperties();
        });
  }
  return default_character_properties_;
}

std::shared_ptr<IRichEditParagraphPropertiesBase> NativeDocument::DefaultParagraphProperties() {
  CheckValid();
  if (!default_paragraph_properties_) {
    default_paragraph_properties_ = std::make_shared<NativeDefaultParagraphProperties>(
        *this, [life = DocumentLife{weak_from_this(), Generation()}]() -> ParagraphProperties& {
          return life.Check().DefaultParagraphProperties();
        });
  }
  return default_paragraph_properties_;
}

// --- caret and selection ---

std::shared_ptr<NativeSubDocument> NativeDocument::ActiveStory() {
  // The selection lies in the story being edited: its positions are that story's.
  return std::dynamic_pointer_cast<NativeSubDocument>(ActiveSubDocument());
}

DocumentPositionPtr NativeDocument::CaretPosition() {
  CheckValid();
  const std::shared_ptr<NativeSubDocument> active = ActiveStory();
  const auto& selection = static_cast<qw::Selection&>(DocumentModel().Selection());
  // The caret is the end that moves, not the later one: with a selection made from 20 back to 5 it
  // is at 5.
  return active->CreatePositionCore(selection.Interval().End().LogPosition());
}

void NativeDocument::SetCaretPosition(const DocumentPositionPtr& position) {
  CheckValid();
  if (!position) ThrowInvalidOperationException(kOtherDocumentMessage);
  const std::shared_ptr<NativeSubDocument> active = ActiveStory();
  // The position must belong to the story being edited; a main story position is not translated
  // while a header is active.
  active->CheckDocumentPosition(*position);
  // In a story that ends at 120, a caret asked for at 500 goes to 120. SetSelectionCore alone
  // would let it go to 121, one past the last mark, which is meant for ranges.
  const int32_t at = std::min(position->ToInt(), active->PieceTable().DocumentEndLogPosition());
  SetSelectionCore(at, at);
}

DocumentRangePtr NativeDocument::Selection() {
  CheckValid();
  const std::shared_ptr<NativeSubDocument> active = ActiveStory();
  const auto& selection = static_cast<qw::Selection&>(DocumentModel().Selection());
  const RunInfo& interval = selection.Interval();
  // Normalized, so the range runs forward whichever way the selection was made: from 20 back to 5
  // gives start 5 and length 15.
  const int32_t start = interval.NormalizedStart().LogPosition();
  return active->CreateRange(start, interval.NormalizedEnd().LogPosition() - start);
}

void NativeDocument::SetSelection(const DocumentRangePtr& range) {
  CheckValid();
  if (!range) ThrowInvalidOperationException(kOtherDocumentMessage);
  ActiveStory()->CheckDocumentRange(*range);
  // The range's end becomes the selection's moving end, so CaretPosition afterwards answers the
  // end of the range.
  SetSelectionCore(range->Start()->ToInt(), range->End()->ToInt());
}

std::shared_ptr<IRichEditSelectionCollection> NativeDocument::Selections() {
  CheckValid();
  if (!selections_) selections_ = std::make_shared<NativeSelectionCollection>(*this);
  return selections_;
}

void NativeDocument::SetSelectionCore(int32_t start, int32_t end) {
  // Ends outside the story being edited are brought into it, as every selection change does.
  qw::DocumentModel& model = DocumentModel();
  // One past the end position, so that a range can take in the final mark. With an end position of
  // 120 the limit is 121: an end of 500 becomes 121 and a start of -3 becomes 0.
  const int32_t last = model.ActivePieceTable()->DocumentEndLogPosition() + 1;
  model.BeginUpdate();
  const Finally end_update([&] { model.EndUpdate(); });
  auto& selection = static_cast<qw::Selection&>(model.Selection());
  selection.BeginUpdate();
  // Declared after the model's guard and so run before it: the selection's update closes while the
  // model's is still open, also when a step raises.
  const Finally end_selection_update([&] { selection.EndUpdate(); });
  // Other selected ranges go first, so that the start and end set below describe the whole
  // selection.
  selection.ClearMultiSelection();
  selection.SetStart(std::clamp(start, 0, last));
  selection.SetEnd(std::clamp(end, 0, last));
}

// --- protection and encryption ---

bool NativeDocument::IsDocumentProtected() {
  CheckValid();
  return DocumentModel().Protection().ProtectionProperties().EnforceProtection();
}

void NativeDocument::Protect(std::u16string_view password) {
  CheckValid();
  DocumentModel().Protection().EnforceDocumentProtection(password);
}

void NativeDocument::Unprotect() {
  CheckValid();
  DocumentModel().Protection().ForceRemoveDocumentProtection();
}

void NativeDocument::SetEncryptionPassword(std::u16string_view password) {
  CheckValid();
  DocumentEncryptionProperties& encryption = DocumentModel().EncryptionProperties();
  // An empty password is the way to take the password away; it is not stored as one.
  if (password.empty())
    encryption.ClearPassword();
  else
    encryption.SetPassword(password);
}

bool NativeDocument::HasEncryptionPassword() {
  CheckValid();
  return DocumentModel().EncryptionProperties().IsEncrypted();
}

void NativeDocument::LoadDocument(Stream& stream, RichEditDocumentFormat format) {
  ReplaceContent([&](InternalAPI& api) {
    // The stream is read inside the replacement, so a refused or failing load raises when the old
    // objects are already gone, and the object is rebuilt over whatever content the model then
    // has.
    OpenDocument(api.GetDocumentModel(), stream, {format, {}}).ThrowIfRefused();
  });
}

void NativeDocument::LoadDocument(const std::u16string& file_name, RichEditDocumentFormat format) {
  CheckValid();
  // A file that cannot be read leaves the content and the objects over it as they are.
  const std::vector<uint8_t> bytes = ReadDocumentFile(Utf16ToUtf8(file_name));
  ReplaceContent([&](InternalAPI& api) {
    OpenDocument(api.GetDocumentModel(), bytes, {format, file_name}).ThrowIfRefused();
  });
}

void NativeDocument::SaveDocument(const std::u16string& file_name, RichEditDocumentFormat format) {
  CheckValid();
  const std::filesystem::path path(Utf16ToUtf8(file_name));
  // Only a file has a name to take the format from; the stream overload passes its format on as
  // given.
  if (format == RichEditDocumentFormat::Undefined)
    format = ExportFormatFromFileName(DocumentModel(), path);
  // The qualifier reaches the free function; without it the name would find only this class's own
  // SaveDocument methods.
  qw::SaveDocument(DocumentModel(), path, format);
}

void NativeDocument::SaveDocument(Stream& stream, RichEditDocumentFormat format) {
  CheckValid();
  qw::SaveDocument(DocumentModel(), stream, format, std::u16string());
}

// --- clipboard ---

void NativeDocument::Copy() {
  if (control_ == nullptr) return;
  // The selection lies in the story being edited.
  qw::DocumentModel& model = DocumentModel();
  // The whole selection is copied, with all its ranges, and not only the one that holds the caret.
  CopySelectionManager().CopyToClipboard(AsPieceTable(*model.ActivePieceTable()),
                                         model.Selections().Full()->GetSortedSelectionCollection());
}

void NativeDocument::Copy(const DocumentRangePtr& range) {
  CheckedRange(range);
  // Works on the given range and leaves the selection alone, which is why no control is needed
  // here.
  const std::unique_ptr<SelectionRangeCollection> ranges = CreateSelectionRanges(*range);
  if (!ranges) return;
  CopySelectionManager().CopyToClipboard(PieceTable(), *ranges);
}

void NativeDocument::Cut() {
  if (control_ != nullptr) control_->CutSelection();
}

void NativeDocument::Cut(const DocumentRangePtr& range) {
  CheckedRange(range);
  // Only a test, as Copy builds the ranges again. Without it, a range with nothing to copy would
  // let Copy return early, and the delivery asked about below would be that of some earlier write.
  if (!CreateSelectionRanges(*range)) return;
  // Without a clipboard to take the text, cutting would only lose it.
  ServiceManager* services = DocumentModel().Services();
  const std::shared_ptr<IClipboard> clipboard =
      services != nullptr ? services->GetService<IClipboard>() : nullptr;
  if (clipboard == nullptr) return;
  qw::DocumentModel& model = DocumentModel();
  // One update spans the copy and the deletion, so the views hear of the cut once.
  model.BeginUpdate();
  const Finally end_update([&] { model.EndUpdate(); });
  Copy(range);
  // Nor when the clipboard refused it.
  if (clipboard->LastWriteDelivered()) Delete(range);
}

void NativeDocument::Paste() { Paste(RichEditDocumentFormat::Undefined); }

void NativeDocument::Paste(RichEditDocumentFormat format) {
  if (control_ != nullptr) control_->PasteSelection(format);
}

// --- mail merge ---

std::shared_ptr<IRichEditMailMergeOptions> NativeDocument::CreateMailMergeOptions() {
  if (control_ == nullptr) return nullptr;
  return std::make_shared<NativeMailMergeOptions>();
}

// The result is a reference, so something must own the default options while the merge runs: the
// caller passes an empty pointer of its own, which is filled here when no options were given.
const IRichEditMailMergeOptions& NativeDocument::MergeOptions(
    const std::shared_ptr<IRichEditMailMergeOptions>& options,
    std::shared_ptr<IRichEditMailMergeOptions>& defaults) {
  CheckValid();
  if (options != nullptr) return *options;
  // A server without a control offers no options object; its merge takes the defaults too.
  defaults = std::make_shared<NativeMailMergeOptions>();
  return *defaults;
}

void NativeDocument::MailMerge(const std::shared_ptr<IRichEditDocument>& target) {
  MailMerge(nullptr, target);
}

void NativeDocument::MailMerge(const std::shared_ptr<IRichEditMailMergeOptions>& options,
                               const std::shared_ptr<IRichEditDocument>& target) {
  std::shared_ptr<IRichEditMailMergeOptions> defaults;
  const IRichEditMailMergeOptions& actual = MergeOptions(options, defaults);
  if (target == nullptr) ThrowArgumentExceptionForObjectValue(u"target", nullptr);
  auto* native = dynamic_cast<NativeDocument*>(target.get());
  // Only a document of this implementation has a model to merge into, so any other kind of target
  // is refused.
  if (native == nullptr) ThrowInvalidOperationException(kOtherDocumentMessage);
  // The merge clears its target first: the template would go with it.
  if (&native->DocumentModel() == &DocumentModel())
    ThrowInvalidOperationException(u"A document cannot be merged into itself.");
  // Run through the target's own ReplaceContent, so it is the target whose objects are let go and
  // rebuilt; this document's objects stay as they are.
  native->ReplaceContent([&](InternalAPI& api) {
    MergeDocumentInto(DocumentModel(), actual, api.GetDocumentModel());
  });
}

void NativeDocument::MailMerge(const std::u16string& file_name, RichEditDocumentFormat format) {
  MailMerge(nullptr, file_name, format);
}

void NativeDocument::MailMerge(Stream& stream, RichEditDocumentFormat format) {
  MailMerge(nullptr, stream, format);
}

void NativeDocument::MailMerge(const std::shared_ptr<IRichEditMailMergeOptions>& options,
                               const std::u16string& file_name, RichEditDocumentFormat format) {
  std::shared_ptr<IRichEditMailMergeOptions> defaults;
  // The merge fills a temporary model, so this document's content and objects stay and
  // ReplaceContent plays no part.
  MergeDocumentToFile(DocumentModel(), MergeOptions(options, defaults), file_name, format);
}

void NativeDocument::MailMerge(const std::shared_ptr<IRichEditMailMergeOptions>& options,
                               Stream& stream, RichEditDocumentFormat format) {
  std::shared_ptr<IRichEditMailMergeOptions> defaults;
  MergeDocumentToStream(DocumentModel(), MergeOptions(options, defaults), stream, format);
}

// --- active story ---

void NativeDocument::ChangeActiveDocument(const std::shared_ptr<IRichEditSubDocument>& document) {
  if (control_ == nullptr) return;
  CheckValid();
  if (document == nullptr) ThrowArgumentExceptionForObjectValue(u"document", nullptr);
  auto* native = dynamic_cast<NativeSubDocument*>(document.get());
  if (native == nullptr) ThrowInvalidOperationException(kOtherDocumentMessage);
  // Comes before the model is compared, since an object that is no longer valid may have no model
  // to ask for.
  native->CheckValid();
  if (&native->DocumentModel() != &DocumentModel())
    ThrowInvalidOperationException(kOtherDocumentMessage);
  qw::PieceTable& story = native->PieceTable();
  // The story is being edited already, so the control is not asked to activate it again.
  if (&story == DocumentModel().ActivePieceTable()) return;
  control_->ActivateStory(story);
}

}  // namespace qw
