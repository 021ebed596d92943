/*
 * Resolves the picture name of a field, reads the picture and puts it into a new result model.
 * Initialize takes the name and the switches from the parsed instruction and must run before a
 * value is calculated. GetCalculatedValueCore then asks the stream service for each candidate name
 * in turn and stops at the first that yields bytes. The result model is created only once an image
 * exists, so a failed read leaves none behind.
 */
#include "model/fields/include_picture_field.h"

#include <filesystem>

#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/utf.h"
#include "model/core/display_options.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/fields/uri_stream_service.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"

namespace qw {

namespace {

std::u16string ReduceDoubledBackslashes(std::u16string_view text) {
  std::u16string result;
  for (size_t i = 0; i < text.size(); ++i) {
    result += text[i];
    // Skipping the second of a pair means that what follows is judged afresh: two backslashes
    // become one, three become two and four become two. A single one at the end stays.
    if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'\\') ++i;
  }
  return result;
}

bool HoldsOnlyPathCharacters(std::u16string_view name) {
  for (char16_t ch : name) {
    if (ch < 32 || ch == u'"' || ch == u'<' || ch == u'>' || ch == u'|') return false;
  }
  return !name.empty();
}

// A name written on another system separates its folders with backslashes.
std::u16string BesideFile(const std::filesystem::path& folder, std::u16string name) {
  // The swap has to come before the join: where a backslash is an ordinary character, the path
  // would otherwise see one long file name. lexically_normal then folds repeated separators and
  // dots without touching the disk.
  for (char16_t& ch : name) {
    if (ch == u'\\') ch = u'/';
  }
  return Utf8ToUtf16((folder / Utf16ToUtf8(name)).lexically_normal().string());
}

}  // namespace

const std::vector<std::u16string>& IncludePictureField::GetSwitchesWithArgument() const {
  static const std::vector<std::u16string> kSwitches = CreateSwitchesWithArgument(u"c");
  return kSwitches;
}

void IncludePictureField::Initialize(PieceTable& piece_table, InstructionCollection switches) {
  // The base takes the collection first, because the lines below read through Switches() and the
  // parameter has been moved from.
  CalculatedFieldBase::Initialize(piece_table, std::move(switches));
  document_name_ = Switches().GetArgumentAsString(0);
  graphics_filter_ = Switches().GetString(u"c");
  suppress_store_graphics_data_with_document_ = Switches().GetBool(u"d");
}

std::vector<std::u16string> IncludePictureField::GetCandidates(
    const DocumentOptions& options) const {
  const std::u16string reduced = ReduceDoubledBackslashes(document_name_);
  // For a name without doubled backslashes both entries are equal, which costs only a second
  // failed read.
  std::vector<std::u16string> candidates{document_name_, reduced};
  const std::u16string& file_name = options.DocumentSaveOptions().CurrentFileName();
  if (file_name.empty() || !HoldsOnlyPathCharacters(document_name_)) return candidates;
  if (UriStreamService::IsHttpAddress(document_name_) ||
      std::filesystem::path(Utf16ToUtf8(reduced)).is_absolute())
    return candidates;
  const std::filesystem::path folder = std::filesystem::path(Utf16ToUtf8(file_name)).parent_path();
  // With no folder, the joined names would be relative to the working directory instead of the
  // document.
  if (folder.empty()) return candidates;
  candidates.push_back(BesideFile(folder, document_name_));
  candidates.push_back(BesideFile(folder, reduced));
  return candidates;
}

void IncludePictureField::InsertPicture(std::shared_ptr<OfficeImage> image,
                                        PieceTable& target_story, bool suppress_store) const {
  image->SetSuppressStore(suppress_store);
  InsertInlinePicture(target_story, 0, std::move(image));
}

CoreValue IncludePictureField::GetCalculatedValueCore(PieceTable& source_piece_table,
                                                      MailMergeDataMode mail_merge_data_mode,
                                                      Field&) {
  std::shared_ptr<IUriStreamService> streams =
      DocumentService<IUriStreamService>(source_piece_table);
  if (!streams) streams = std::make_shared<UriStreamService>();
  std::shared_ptr<OfficeImage> image;
  for (const std::u16string& candidate : GetCandidates(OptionsOf(source_piece_table))) {
    std::optional<std::vector<uint8_t>> bytes = streams->GetStream(candidate);
    if (!bytes) continue;
    // Bytes that are no picture end the search with the image error: the name was found.
    image = OfficeImage::CreateImage(*bytes);
    break;
  }
  if (!image)
    throw RichEditException(
        Format(Str(StringId::RichEditExceptionPictureNotFound), document_name_));
  std::unique_ptr<CustomDocumentModel> result = CreateResultModel(source_piece_table);
  // The \d switch alone is not enough: in a final merge the flag is false, so storing the picture
  // data is not suppressed.
  InsertPicture(std::move(image), ResultStory(*result),
                suppress_store_graphics_data_with_document_ &&
                    mail_merge_data_mode != MailMergeDataMode::FinalMerging);
  return CalculatedFieldValue(std::move(result));
}

}  // namespace qw
