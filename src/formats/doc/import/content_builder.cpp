#include "formats/doc/import/content_builder.h"

#include <algorithm>
#include <utility>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/messages.h"
#include "formats/doc/structures/doc_errors.h"
#include "formats/doc/structures/picture_descriptor.h"
#include "formats/doc/structures/property_modifiers.h"
#include "formats/import/group_coordinates.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/images/office_image.h"

namespace qw::doc {
namespace {

constexpr int32_t kOldestRefusedVersion = 105;
constexpr int32_t kLatinCodePage = 1252;

constexpr char16_t kParagraphMark = 0x0D;
constexpr char16_t kSectionMark = 0x0C;
constexpr char16_t kColumnBreak = 0x0E;
constexpr char16_t kCellMark = 0x07;

constexpr char16_t kInlinePicture = 0x01;
constexpr char16_t kAutoNumberedNote = 0x02;
constexpr char16_t kAnnotationReference = 0x05;
constexpr char16_t kFloatingObject = 0x08;
constexpr char16_t kFieldBegin = 0x13;
constexpr char16_t kFieldSeparator = 0x14;
constexpr char16_t kFieldEnd = 0x15;
constexpr char16_t kSymbol = 0x28;

// The place of `shape` in page twips, with `top` (a group) at `top_place`: each group on the
// way maps its own coordinate space onto its place in the group around it. Nothing when a
// group on the way does not give its space or the shape its place, or `top` is not on the way.
std::optional<OfficeArtRectangle> PlaceInGroup(const OfficeArtShape& shape,
                                               const OfficeArtShape& top,
                                               const OfficeArtRectangle& top_place) {
  if (&shape == &top) return top_place;
  const OfficeArtShape* group = shape.group;
  if (!group || !shape.child_anchor || !group->group_coordinates) return std::nullopt;
  const std::optional<OfficeArtRectangle> place = PlaceInGroup(*group, top, top_place);
  if (!place) return std::nullopt;
  const OfficeArtRectangle& space = *group->group_coordinates;
  constexpr auto map = MapIntoGroupSpace;
  const OfficeArtRectangle& anchor = *shape.child_anchor;
  return OfficeArtRectangle{map(anchor.left, space.left, space.right, place->left, place->right),
                            map(anchor.top, space.top, space.bottom, place->top, place->bottom),
                            map(anchor.right, space.left, space.right, place->left, place->right),
                            map(anchor.bottom, space.top, space.bottom, place->top, place->bottom)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Fonts

std::u16string DocFontManager::GetFontName(int32_t index) const {
  const auto signed_index = static_cast<int16_t>(index);
  if (signed_index < 0 || static_cast<size_t>(signed_index) >= fonts_.size())
    return kDefaultDocFontName;
  return fonts_[static_cast<size_t>(signed_index)].FontName();
}

void DocFontManager::SetFontName(PropertyContainer* container) {
  if (!container) return;
  CharacterInfo* info = container->character_info.get();
  const bool own_font =
      info && info->formatting_options.GetValue(UsedCharacterFormattingOption::UseFontName);
  if (!own_font) {
    if (!should_reset_font_) {
      if (!info || !info->special) previous_font_.reset();
      return;
    }
    should_reset_font_ = false;
    // After text of its style's font the run keeps its style's font.
    if (!previous_font_) return;
    container->Update({ChangeActionType::Character});
    container->character_info->formatting_info.font_name = *previous_font_;
    container->character_info->formatting_options.SetValue(
        UsedCharacterFormattingOption::UseFontName, true);
    return;
  }
  info->formatting_info.font_name =
      GetFontName(info->FontFamilyNameIndex(container->font_family_name_index));
  if (info->special) {
    should_reset_font_ = true;
  } else {
    // A run that names its font ends the symbol's reach: the fall-back is for the run right after
    // the symbol, not for one further on (text after a paragraph mark that names its font would
    // otherwise lose its style's font).
    previous_font_ = info->formatting_info.font_name;
    should_reset_font_ = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Reading

DocContentBuilder::DocContentBuilder(CustomDocumentModel& model,
                                     DocumentTableDefaults& table_defaults,
                                     bool ignore_deleted_text,
                                     bool keep_bookmarks_for_removed_ranges,
                                     bool keep_permissions_for_removed_ranges)
    : model_(model),
      ignore_deleted_text_(ignore_deleted_text),
      keep_bookmarks_for_removed_ranges_(keep_bookmarks_for_removed_ranges),
      keep_permissions_for_removed_ranges_(keep_permissions_for_removed_ranges),
      factory_(model, table_defaults) {}

DocContentBuilder::~DocContentBuilder() = default;

void DocContentBuilder::BuildDocumentContent(std::span<const uint8_t> file) {
  streams_ = ReadDocumentStreams(file);
  Initialize();
  ReadTextStream();
}

void DocContentBuilder::CheckFileInfo() const {
  // The version is judged first: an old file with the encryption flag is an old file.
  if (streams_.fib.version <= kOldestRefusedVersion)
    throw InvalidOperation(Str(StringId::RichEditExceptionUnsupportedDocVersion));
  if (streams_.fib.flags.Contains(FileInformationFlag::Encrypted))
    throw InvalidOperation(Str(StringId::RichEditExceptionEncryptedFile));
}

void DocContentBuilder::Initialize() {
  factory_.SetVersion(streams_.fib.version);
  CheckFileInfo();
  // The table stream the flag names must be there (a storage of that name is not a stream).
  if (streams_.table.empty()) ThrowInvalidDocFile();
  main_reader_ = ByteReader(streams_.word_document);
  table_reader_ = ByteReader(streams_.table);
  if (!streams_.data.empty()) data_reader_.emplace(streams_.data);
  GetTableStreamInformation();
  ReadDrawings();
  iterator_ = std::make_unique<ContentIterator>(streams_.fib, table_reader_,
                                                keep_bookmarks_for_removed_ranges_,
                                                keep_permissions_for_removed_ranges_);
  CalculateTextRunBorders();
}

void DocContentBuilder::GetTableStreamInformation() {
  const FileInformationBlock& fib = streams_.fib;
  piece_table_ = ReadPieceTable(streams_);
  fkp_helper_ = std::make_unique<FormattedDiskPageHelper>(
      main_reader_, DataReader(),
      BinTable::FromStream(table_reader_, fib.paragraph_table.offset, fib.paragraph_table.size,
                           main_reader_.Size()),
      BinTable::FromStream(table_reader_, fib.character_table.offset, fib.character_table.size,
                           main_reader_.Size()));
  // Without a font table every font index gives the default font.
  font_manager_ = std::make_unique<DocFontManager>(
      fib.font_table.size != 0
          ? ReadFontTable(table_reader_, fib.font_table.offset, fib.font_table.size)
          : std::vector<DocFontFamilyName>{});
  section_properties_helper_ = SectionPropertiesHelper::FromStream(
      table_reader_, fib.section_table.offset, fib.section_table.size);
  document_properties_ = DocumentProperties::FromStream(
      table_reader_, fib.document_properties.offset, fib.document_properties.size);
  factory_.SetDocumentProperties(&document_properties_);
  style_sheet_ =
      fib.style_sheet.offset >= 0 && fib.style_sheet.size >= 0
          ? DocStyleSheet::FromStream(table_reader_, static_cast<uint32_t>(fib.style_sheet.offset),
                                      static_cast<uint32_t>(fib.style_sheet.size))
          : DocStyleSheet::CreateDefault();
  list_info_ = DocListFormatInformation::FromStream(
      table_reader_, fib.list_format_information.offset, fib.list_format_information.size);
  list_override_info_ = DocListOverrideFormatInformation::FromStream(
      table_reader_, fib.list_format_override_information.offset,
      fib.list_format_override_information.size);
  document_file_records_ = DocumentFileRecords::FromStream(
      table_reader_, fib.document_file_records.offset, fib.document_file_records.size);
  document_variables_ = DocumentVariables::FromStream(table_reader_, fib.document_variables.offset,
                                                      fib.document_variables.size);
}

void DocContentBuilder::AddTextRunBorder(int64_t offset) {
  if (offset < 0 || offset > INT32_MAX) return;
  text_run_borders_.push_back({static_cast<int32_t>(offset), {TextRunStartReason::TextRunMark}});
}

std::optional<std::vector<DocContentBuilder::MarkEnd>> DocContentBuilder::FindMarks() const {
  std::vector<MarkEnd> marks;
  const std::span<const uint8_t> data = main_reader_.Data();
  ByteReader characters(data);
  for (int32_t i = 0; i < piece_table_.PcdCount(); ++i) {
    const bool wide = piece_table_.GetEncoding(i) == PieceEncoding::Utf16LittleEndian;
    const int64_t width = wide ? 2 : 1;
    const int64_t start = piece_table_.GetOffset(i);
    const int64_t end = start + piece_table_.GetLength(i);
    if (start < 0 || end < start || std::cmp_greater(end, data.size())) return std::nullopt;
    for (int64_t at = start; at + width <= end; at += width) {
      const auto k = static_cast<size_t>(at);
      const char16_t c = wide ? characters.U16At(k) : data[k];
      if (c == kParagraphMark || c == kCellMark || c == kSectionMark)
        marks.push_back({i, at + width, c});
    }
  }
  return marks;
}

void DocContentBuilder::AlignFormattingWithPieces() {
  formatting_shifts_.clear();
  const std::vector<int32_t> borders = fkp_helper_->GetParagraphBorders();
  const int32_t piece_count = piece_table_.PcdCount();
  if (borders.size() < 2 || piece_count == 0) return;
  // Where each paragraph, section and cell mark of the text ends, piece by piece.
  const std::optional<std::vector<MarkEnd>> found_marks = FindMarks();
  if (!found_marks) return;
  const std::vector<MarkEnd>& marks = *found_marks;
  // The pages end one paragraph at each mark, in the order of the text: the k-th paragraph the
  // pages hold ends at the k-th mark. Anything else is no shift this reader can tell.
  if (marks.size() != borders.size() - 1) return;
  std::vector<std::optional<int64_t>> shifts(static_cast<size_t>(piece_count));
  for (size_t k = 0; k < marks.size(); ++k) {
    std::optional<int64_t>& shift = shifts[static_cast<size_t>(marks[k].piece)];
    const int64_t found = int64_t{borders[k + 1]} - marks[k].offset;
    if (shift && *shift != found) return;
    shift = found;
  }
  // A piece without a mark belongs to the paragraph that a later piece ends.
  std::optional<int64_t> following;
  for (auto piece = shifts.rbegin(); piece != shifts.rend(); ++piece) {
    if (*piece)
      following = *piece;
    else
      *piece = following;
  }
  std::optional<int64_t> preceding;
  for (std::optional<int64_t>& shift : shifts) {
    if (shift)
      preceding = shift;
    else
      shift = preceding;
  }
  if (std::all_of(shifts.begin(), shifts.end(),
                  [](const std::optional<int64_t>& shift) { return shift.value_or(0) == 0; }))
    return;
  formatting_shifts_.reserve(shifts.size());
  for (const std::optional<int64_t>& shift : shifts)
    formatting_shifts_.push_back(shift.value_or(0));
}

int32_t DocContentBuilder::FormattingOffset(int32_t piece_index, int32_t offset) const {
  if (formatting_shifts_.empty()) return offset;
  const int64_t shifted = int64_t{offset} + formatting_shifts_[static_cast<size_t>(piece_index)];
  return static_cast<int32_t>(std::clamp<int64_t>(shifted, INT32_MIN, INT32_MAX));
}

void DocContentBuilder::CalculateTextRunBorders() {
  text_run_borders_ = fkp_helper_->GetTextRunBorders();
  AlignFormattingWithPieces();
  if (!formatting_shifts_.empty()) {
    // The borders the pages give, moved to where the text of their piece lies.
    std::vector<TextRunBorder> moved;
    moved.reserve(text_run_borders_.size());
    for (int32_t i = 0; i < piece_table_.PcdCount(); ++i) {
      const int64_t shift = formatting_shifts_[static_cast<size_t>(i)];
      const int64_t start = int64_t{piece_table_.GetOffset(i)} + shift;
      const int64_t end = start + piece_table_.GetLength(i);
      for (const TextRunBorder& border : text_run_borders_) {
        if (border.offset >= start && border.offset <= end)
          moved.push_back({static_cast<int32_t>(border.offset - shift), border.reason});
      }
    }
    text_run_borders_ = std::move(moved);
  }
  const std::vector<int32_t>& positions = piece_table_.CharacterPositions();
  for (int32_t i = 0; i < piece_table_.PcdCount(); ++i) {
    const int64_t start = piece_table_.GetOffset(i);
    AddTextRunBorder(start);
    AddTextRunBorder(start + piece_table_.GetLength(i));
  }
  // Every story end and item boundary ends a run, so that no state misses its end.
  for (const int32_t cp : iterator_->StoryBorders()) {
    const auto found = std::upper_bound(positions.begin(), positions.end(), cp);
    if (found == positions.begin() || found == positions.end()) continue;
    const auto piece = static_cast<int32_t>(found - positions.begin() - 1);
    const int64_t width = piece_table_.GetEncoding(piece) == PieceEncoding::CodePage1252 ? 1 : 2;
    AddTextRunBorder(int64_t{piece_table_.GetOffset(piece)} +
                     (int64_t{cp} - positions[static_cast<size_t>(piece)]) * width);
  }
  std::stable_sort(
      text_run_borders_.begin(), text_run_borders_.end(),
      [](const TextRunBorder& a, const TextRunBorder& b) { return a.offset < b.offset; });
  // One border a position, with the reasons of all.
  std::vector<TextRunBorder> merged;
  merged.reserve(text_run_borders_.size());
  for (const TextRunBorder& border : text_run_borders_) {
    if (!merged.empty() && merged.back().offset == border.offset) {
      merged.back().reason |= border.reason;
    } else {
      merged.push_back(border);
    }
  }
  text_run_borders_ = std::move(merged);
  RecoverParagraphMarks();
}

void DocContentBuilder::RecoverParagraphMarks() {
  const std::optional<std::vector<MarkEnd>> marks = FindMarks();
  if (!marks) return;
  std::vector<int64_t> ends;
  for (const MarkEnd& mark : *marks)
    if (mark.mark == kParagraphMark) ends.push_back(mark.offset);
  if (ends.empty()) return;
  const auto by_offset = [](const TextRunBorder& border, int64_t offset) {
    return border.offset < offset;
  };
  // A paragraph may hold a line break written as a mark, but no paragraph ends at no mark.
  for (const int64_t end : ends) {
    const auto found =
        std::lower_bound(text_run_borders_.begin(), text_run_borders_.end(), end, by_offset);
    if (found != text_run_borders_.end() && found->offset == end &&
        found->reason.Contains(TextRunStartReason::ParagraphMark))
      return;
  }
  // No paragraph the pages give ends at a mark of the text: the paragraph formatting is lost, and
  // the text's own marks end its paragraphs, plain ones.
  damaged_paragraph_formatting_ = true;
  for (const int64_t end : ends) {
    if (end > INT32_MAX) continue;
    const auto found =
        std::lower_bound(text_run_borders_.begin(), text_run_borders_.end(), end, by_offset);
    if (found != text_run_borders_.end() && found->offset == end)
      found->reason.Include(TextRunStartReason::ParagraphMark);
    else
      text_run_borders_.insert(found,
                               {static_cast<int32_t>(end), {TextRunStartReason::ParagraphMark}});
  }
}

void DocContentBuilder::ReadTextStream() {
  for (int32_t i = 0; i < piece_table_.PcdCount() && iterator_->ShouldProcessTextRun(); ++i)
    ProcessPieceDescriptor(i);
  // The last section has no mark: its properties travel on the last object of the main text.
  // An empty main text has none, and the last section keeps its defaults.
  DocObjectCollection& main = iterator_->MainTextDocObjects();
  if (main.empty() || !main.back()->GetPropertyContainer()) return;
  section_properties_helper_.UpdateCurrentSectionProperties(main_reader_, DataReader(),
                                                            *main.back()->GetPropertyContainer());
}

void DocContentBuilder::ProcessPieceDescriptor(int32_t piece_index) {
  const int64_t start = piece_table_.GetOffset(piece_index);
  const int64_t end = start + piece_table_.GetLength(piece_index);
  const auto by_offset = [](const TextRunBorder& border, int64_t offset) {
    return border.offset < offset;
  };
  const auto first =
      std::lower_bound(text_run_borders_.begin(), text_run_borders_.end(), start, by_offset);
  const auto last =
      std::lower_bound(text_run_borders_.begin(), text_run_borders_.end(), end, by_offset);
  if (first == text_run_borders_.end() || last == text_run_borders_.end()) return;
  const auto from = static_cast<size_t>(first - text_run_borders_.begin());
  const auto to = static_cast<size_t>(last - text_run_borders_.begin());
  for (size_t i = from; i < to && iterator_->ShouldProcessTextRun(); ++i)
    ProcessTextRunBorder(piece_index, i, i + 1);
}

void DocContentBuilder::ProcessTextRunBorder(int32_t piece_index, size_t current, size_t next) {
  const int32_t formatting_offset =
      FormattingOffset(piece_index, text_run_borders_[current].offset);
  PropertyContainer& container =
      fkp_helper_->UpdateCharacterProperties(formatting_offset, factory_);
  ApplyPieceModifiers(piece_index, container);
  DocObjectInfo info = GetDocObjectInfo(piece_index, current, next);
  if (!(container.is_deleted && ignore_deleted_text_)) {
    ProcessObjectInfo(info, container);
    GetBorderDocObjects(piece_index, text_run_borders_[next].reason, formatting_offset, info,
                        container);
  }
  iterator_->UpdateState();
}

DocObjectInfo DocContentBuilder::GetDocObjectInfo(int32_t piece_index, size_t current,
                                                  size_t next) {
  const PieceEncoding encoding = piece_table_.GetEncoding(piece_index);
  const int64_t width = encoding == PieceEncoding::CodePage1252 ? 1 : 2;
  const int64_t start_offset = text_run_borders_[current].offset;
  const int64_t byte_count = text_run_borders_[next].offset - start_offset;
  // The characters of the run: a run cut short by the end of the stream reads the characters
  // there are.
  const int64_t cp_count = byte_count / width;
  DocObjectInfo info;
  const std::span<const uint8_t> stream = main_reader_.Data();
  if (start_offset >= 0 && static_cast<uint64_t>(start_offset) < stream.size() && cp_count > 0) {
    const size_t available = stream.size() - static_cast<size_t>(start_offset);
    const std::span<const uint8_t> bytes =
        stream.subspan(static_cast<size_t>(start_offset),
                       std::min<size_t>(available, static_cast<size_t>(cp_count * width)));
    if (width == 1) {
      info.text = DecodeCodePage(kLatinCodePage, bytes).text;
    } else {
      info.text.reserve(bytes.size() / 2);
      ByteReader characters(bytes);
      while (characters.Has(2)) info.text.push_back(characters.U16());
    }
  }
  // The position advances by the run's own length, so positions never drift.
  info.position = iterator_->AdvanceNext(static_cast<int32_t>(cp_count));
  TextRunBorder& border = text_run_borders_[next];
  if (border.reason.Contains(TextRunStartReason::ParagraphMark) ||
      border.reason.Contains(TextRunStartReason::TableUnitMark)) {
    CorrectParagraphBorderType(next, piece_index);
    // The mark is the run's last character; a run cut short by the stream has lost it already,
    // and the characters it kept are text. A border that ends on no mark keeps its character.
    const bool ends_on_mark = border.reason.Contains(TextRunStartReason::ParagraphMark) ||
                              border.reason.Contains(TextRunStartReason::TableUnitMark) ||
                              border.reason.Contains(TextRunStartReason::SectionMark);
    if (ends_on_mark && !info.text.empty() && std::cmp_equal(info.text.size(), cp_count))
      info.text.pop_back();
  }
  return info;
}

void DocContentBuilder::CorrectParagraphBorderType(size_t index, int32_t piece_index) {
  TextRunBorder& border = text_run_borders_[index];
  const bool wide = piece_table_.GetEncoding(piece_index) == PieceEncoding::Utf16LittleEndian;
  const int64_t width = wide ? 2 : 1;
  const int64_t at = int64_t{border.offset} - width;
  if (at < 0 || !main_reader_.Contains(static_cast<size_t>(at), static_cast<size_t>(width))) return;
  // The whole character: a letter whose low byte is a mark's code is no mark.
  const auto offset = static_cast<size_t>(at);
  const char16_t mark = wide ? main_reader_.U16At(offset) : main_reader_.U8At(offset);
  if (mark == kSectionMark && index + 1 < text_run_borders_.size()) {
    border.reason.Include(TextRunStartReason::SectionMark);
    border.reason.Exclude(TextRunStartReason::ParagraphMark);
  } else if (mark == kColumnBreak) {
    border.reason.Include(TextRunStartReason::ColumnBreak);
    border.reason.Exclude(TextRunStartReason::ParagraphMark);
  } else if (mark == kCellMark) {
    border.reason.Include(TextRunStartReason::TableUnitMark);
    border.reason.Exclude(TextRunStartReason::ParagraphMark);
  } else if (mark != kParagraphMark && mark != kSectionMark) {
    // A paragraph page whose positions do not fall on the text's marks: the border only splits
    // the run, and the letter before it stays text.
    border.reason.Include(TextRunStartReason::TextRunMark);
    border.reason.Exclude(TextRunStartReason::ParagraphMark);
    border.reason.Exclude(TextRunStartReason::TableUnitMark);
  }
}

void DocContentBuilder::Add(std::unique_ptr<DocObject> object) {
  if (object) iterator_->Destination().push_back(std::move(object));
}

void DocContentBuilder::ProcessObjectInfo(DocObjectInfo& info, PropertyContainer& container) {
  if (info.text.empty()) return;
  if (container.character_info && container.character_info->special) {
    ProcessNonTextCharacters(info, container);
  } else {
    ProcessTextCharacters(info, container);
  }
}

void DocContentBuilder::ProcessTextCharacters(DocObjectInfo& info, PropertyContainer& container) {
  DocObjectType type = DocObjectType::TextRun;
  switch (info.text.front()) {
    case kAutoNumberedNote:
      Add(iterator_->GetNoteObject(info, &container));
      break;
    case kFieldBegin:
      type = DocObjectType::ExpectedFieldBegin;
      break;
    case kFieldSeparator:
      type = DocObjectType::ExpectedFieldSeparator;
      break;
    case kFieldEnd:
      type = DocObjectType::ExpectedFieldEnd;
      break;
    default:
      break;
  }
  // A cell mark that ends no paragraph belongs to no table the file describes; the cells it
  // separates stay apart on their line.
  std::replace(info.text.begin(), info.text.end(), kCellMark, u'\t');
  if (info.text.front() != kAutoNumberedNote)
    Add(DocObjectFactory::CreateDocObject(type, info, &container));
  info.position += static_cast<int32_t>(info.text.size());
}

void DocContentBuilder::ProcessNonTextCharacters(DocObjectInfo& info,
                                                 PropertyContainer& container) {
  for (const char16_t character : info.text) {
    ProcessSpecialCharacter(character, info, container);
    ++info.position;
  }
}

void DocContentBuilder::ProcessSpecialCharacter(char16_t character, DocObjectInfo& info,
                                                PropertyContainer& container) {
  const DocObjectInfo one{info.position, std::u16string(1, character)};
  switch (character) {
    case kAutoNumberedNote:
      Add(iterator_->GetNoteObject(one, &container));
      break;
    case kAnnotationReference:
      Add(DocObjectFactory::CreateDocObject(DocObjectType::AnnotationReference, one, &container));
      break;
    case kFloatingObject:
      if (std::unique_ptr<DocObject> object = CreateFloatingObject(one, container))
        Add(std::move(object));
      break;
    case kFieldBegin:
    case kFieldSeparator:
    case kFieldEnd:
      ProcessFieldCharacter(character, one, container);
      break;
    case kSymbol:
      if (container.character_info) {
        const DocObjectInfo symbol{info.position,
                                   std::u16string(1, container.character_info->symbol)};
        Add(DocObjectFactory::CreateDocObject(DocObjectType::TextRun, symbol, &container));
      }
      break;
    case kInlinePicture:
      if (container.character_info && container.character_info->binary_data) {
        AddFieldData(one, container);
      } else {
        AddInlinePictures(one, container);
      }
      break;
    // Other special characters have no object.
    default:
      break;
  }
}

void DocContentBuilder::ProcessFieldCharacter(char16_t character, const DocObjectInfo& info,
                                              PropertyContainer& container) {
  uint8_t end_properties = 0;
  if (!iterator_->AdvanceField(&end_properties)) return;
  DocFieldsIterator* fields = iterator_->FieldIterator();
  DocObjectCollection& destination = iterator_->Destination();
  if (character == kFieldBegin) {
    Add(DocObjectFactory::CreateDocObject(DocObjectType::FieldBegin, info, &container));
    if (fields) fields->FieldBeginAdded(destination);
  } else if (character == kFieldSeparator) {
    Add(DocObjectFactory::CreateDocObject(DocObjectType::FieldSeparator, info, &container));
    if (fields) fields->SetShapeField(destination);
  } else {
    auto end = std::make_unique<DocFieldEnd>(info, &container);
    end->SetFieldProperties(end_properties);
    Add(std::move(end));
    if (fields) {
      fields->CheckFieldCompatibility(destination);
      fields->ResetShapeField();
    }
  }
}

void DocContentBuilder::ReadDrawings() {
  const FileInformationBlock& fib = streams_.fib;
  main_shape_addresses_ =
      FileShapeAddressTable::FromStream(table_reader_, fib.main_document_file_shape_table.offset,
                                        fib.main_document_file_shape_table.size);
  header_shape_addresses_ =
      FileShapeAddressTable::FromStream(table_reader_, fib.headers_footers_file_shape_table.offset,
                                        fib.headers_footers_file_shape_table.size);
  if (fib.drawing_object_table.size <= 0) return;
  // Readers of their own: a short record of the drawing data must not mark the streams failed.
  ByteReader table(streams_.table);
  ByteReader embedded(streams_.word_document);
  try {
    art_content_ = OfficeArtContent::FromStream(table, embedded, fib.drawing_object_table.offset,
                                                fib.drawing_object_table.size);
  } catch (const Exception&) {
    // Damaged drawings are left out: the text anchoring them reads on without them.
    art_content_.reset();
    damaged_drawings_ = true;
  }
}

void DocContentBuilder::AddFieldData(const DocObjectInfo& info,
                                     const PropertyContainer& container) {
  DocFieldsIterator* fields = iterator_->FieldIterator();
  if (!fields || fields->GetCurrentFieldType() != FieldType::FormDropdown) return;
  // A drop-down keeps its chosen entry in its data, not in the text: the entry becomes the
  // field's result, in the formatting of the paragraph's style.
  const std::optional<std::u16string> entry =
      ReadDropDownResult(streams_.data, container.data_stream_offset);
  if (!entry) return;
  PropertyContainer* plain =
      own_containers_.emplace_back(factory_.CreatePropertyContainer({})).get();
  Add(DocObjectFactory::CreateDocObject(DocObjectType::FieldSeparator, info, plain));
  if (!entry->empty())
    Add(DocObjectFactory::CreateDocObject(DocObjectType::TextRun, {info.position, *entry}, plain));
}

void DocContentBuilder::AddInlinePictures(const DocObjectInfo& info, PropertyContainer& container) {
  // An embedded object's picture is the object's, which this program does not keep.
  if (!data_reader_ || (container.character_info && container.character_info->ole2_object)) return;
  ByteReader data(streams_.data);
  PictureDescriptor descriptor;
  try {
    descriptor = PictureDescriptor::FromStream(data, container.data_stream_offset);
  } catch (const Exception&) {
    damaged_drawings_ = true;
    return;
  }
  const bool own_image =
      std::any_of(descriptor.images.begin(), descriptor.images.end(),
                  [](const std::shared_ptr<OfficeImage>& image) { return image != nullptr; });
  if (!own_image && descriptor.shape) {
    if (std::shared_ptr<OfficeImage> image = TakeShapeFieldPicture(info))
      descriptor.images = {std::move(image)};
  }
  for (const std::shared_ptr<OfficeImage>& image : descriptor.images) {
    if (!image) continue;
    const Size twips = image->SizeInTwips();
    Add(std::make_unique<DocImage>(
        info, &container, image,
        PictureScale(descriptor.width, descriptor.horizontal_scale_factor, twips.cx),
        PictureScale(descriptor.height, descriptor.vertical_scale_factor, twips.cy)));
  }
}

std::shared_ptr<OfficeImage> DocContentBuilder::TakeShapeFieldPicture(const DocObjectInfo& info) {
  DocFieldsIterator* fields = iterator_->FieldIterator();
  DocObjectCollection& destination = iterator_->Destination();
  if (!fields || !fields->ShapeField() || destination.empty()) return nullptr;
  const DocObject& last = *destination.back();
  if (last.GetDocObjectType() != DocObjectType::PictureFloatingObject ||
      last.Position() != info.position - 1)
    return nullptr;
  // Only the anchored shape's own picture: the pictures of a group anchored there stay where the
  // group puts them.
  const auto& picture = static_cast<const DocFloatingObject&>(last);
  const FileShapeAddress* address = ShapeAddressAt(last.Position());
  if (!address || address->shape_identifier != picture.ShapeId()) return nullptr;
  std::shared_ptr<OfficeImage> image = picture.Image();
  destination.pop_back();
  fields->SetShapePictureTaken();
  return image;
}

const FileShapeAddress* DocContentBuilder::ShapeAddressAt(int32_t position) const {
  const bool header = iterator_->CurrentState() == DocContentState::HeadersFootersStory;
  const FileShapeAddressTable& addresses = header ? header_shape_addresses_ : main_shape_addresses_;
  const int32_t story_position = header ? position - streams_.fib.HeadersFootersStart() : position;
  const auto address = addresses.TranslationTable().find(story_position);
  return address == addresses.TranslationTable().end() ? nullptr : address->second;
}

std::unique_ptr<DocObject> DocContentBuilder::CreateFloatingObject(const DocObjectInfo& info,
                                                                   PropertyContainer& container) {
  const FileShapeAddress* address = ShapeAddressAt(info.position);
  if (!art_content_ || !address)
    return std::make_unique<UnsupportedObject>(info.position, &container);
  const bool header = iterator_->CurrentState() == DocContentState::HeadersFootersStory;
  const BlipsWithProperties& lookup =
      header ? art_content_->HeadersBlips() : art_content_->MainDocumentBlips();
  const int32_t shape_id = address->shape_identifier;
  const auto shape = lookup.shapes.find(shape_id);
  if (shape == lookup.shapes.end())
    return std::make_unique<UnsupportedObject>(info.position, &container);
  std::unique_ptr<DocFloatingObject> object;
  if (const auto blip = lookup.blips.find(shape_id);
      blip != lookup.blips.end() && blip->second->image) {
    object = std::make_unique<DocFloatingObject>(info, &container, blip->second->image, shape_id);
  } else if (shape->second->properties.text_index != 0) {
    object = std::make_unique<DocFloatingObject>(info, &container, nullptr, shape_id);
  } else if (AddGroupShapes(info, container, *address, lookup)) {
    return nullptr;
  } else {
    // Shapes that are neither pictures nor text boxes are not shown.
    return std::make_unique<UnsupportedObject>(info.position, &container);
  }
  const DocumentModelUnitConverter& converter = model_.UnitConverter();
  object->ApplyFileShapeAddress(*address, converter);
  object->SetOfficeArtProperties(shape->second->properties, converter);
  object->SetOfficeArtTertiaryProperties(shape->second->tertiary_properties);
  return object;
}

bool DocContentBuilder::AddGroupShapes(const DocObjectInfo& info, PropertyContainer& container,
                                       const FileShapeAddress& address,
                                       const BlipsWithProperties& lookup) {
  const auto top = lookup.shapes.find(address.shape_identifier);
  if (top == lookup.shapes.end() || !top->second->group_coordinates) return false;
  const OfficeArtRectangle top_place{address.left, address.top, address.right, address.bottom};
  const DocumentModelUnitConverter& converter = model_.UnitConverter();
  bool added = false;
  for (const auto& [id, shape] : lookup.shapes) {
    if (shape == top->second) continue;
    const auto blip = lookup.blips.find(id);
    const std::shared_ptr<OfficeImage> image =
        blip != lookup.blips.end() && blip->second->image ? blip->second->image : nullptr;
    if (!image && shape->properties.text_index == 0) continue;
    const std::optional<OfficeArtRectangle> place = PlaceInGroup(*shape, *top->second, top_place);
    if (!place) continue;
    FileShapeAddress child = address;
    child.shape_identifier = id;
    child.left = place->left;
    child.top = place->top;
    child.right = place->right;
    child.bottom = place->bottom;
    auto object = std::make_unique<DocFloatingObject>(info, &container, image, id);
    object->ApplyFileShapeAddress(child, converter);
    object->SetOfficeArtProperties(shape->properties, converter);
    object->SetOfficeArtTertiaryProperties(shape->tertiary_properties);
    Add(std::move(object));
    added = true;
  }
  return added;
}

void DocContentBuilder::ApplyPieceModifiers(int32_t piece_index, PropertyContainer& container) {
  const std::span<const uint8_t> modifiers = piece_table_.GetModifiers(piece_index);
  if (!modifiers.empty()) UpdatePropertyContainerFromModifiers(modifiers, container, DataReader());
}

void DocContentBuilder::UpdateParagraphProperties(int32_t piece_index, int32_t offset,
                                                  PropertyContainer& container) {
  if (damaged_paragraph_formatting_) return;
  fkp_helper_->UpdateParagraphProperties(offset, container);
  // The piece's modifiers apply to the paragraph whose mark it holds, over the page's.
  ApplyPieceModifiers(piece_index, container);
}

void DocContentBuilder::GetBorderDocObjects(int32_t piece_index, TextRunStartReasons reason,
                                            int32_t offset, const DocObjectInfo& info,
                                            PropertyContainer& container) {
  using R = TextRunStartReason;
  if (reason.Contains(R::ParagraphMark)) {
    UpdateParagraphProperties(piece_index, offset, container);
    const ParagraphInfo* paragraph = container.paragraph_info.get();
    const DocObjectType type =
        paragraph && paragraph->nested_table_trailer ? DocObjectType::TableRow
        : paragraph && paragraph->inner_table_cell   ? DocObjectType::TableCell
                                                     : DocObjectType::Paragraph;
    Add(DocObjectFactory::CreateDocObject(type, info, &container));
  }
  if (reason.Contains(R::SectionMark)) {
    UpdateParagraphProperties(piece_index, offset, container);
    section_properties_helper_.UpdateCurrentSectionProperties(main_reader_, DataReader(),
                                                              container);
    Add(DocObjectFactory::CreateDocObject(DocObjectType::Section, info, &container));
  }
  if (reason.Contains(R::TableUnitMark)) {
    UpdateParagraphProperties(piece_index, offset, container);
    const ParagraphInfo* paragraph = container.paragraph_info.get();
    Add(DocObjectFactory::CreateDocObject(
        paragraph && paragraph->table_trailer ? DocObjectType::TableRow : DocObjectType::TableCell,
        info, &container));
  }
}

}  // namespace qw::doc
