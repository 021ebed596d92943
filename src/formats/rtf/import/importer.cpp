#include "formats/rtf/import/importer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/finally.h"
#include "base/messages.h"
#include "base/stream.h"
#include "formats/rtf/import/destination_base.h"
#include "formats/rtf/import/destination_piece_table.h"
#include "formats/rtf/import/list_destinations.h"
#include "formats/rtf/import/old_numbering_destinations.h"
#include "model/core/history.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/text_manipulator_helper.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw::rtf {
namespace {

constexpr int64_t kReadBufferSize = 64 * 1024;
constexpr int64_t kSmallestReadBufferSize = 4 * 1024;
// What the byte readers answer at the end of the stream.
constexpr int kEndOfStream = -1;

bool IsLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The digit value of the reader's hexadecimal escapes: letters count on to 35, anything else 0.
int32_t HexDigitValue(uint8_t c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 0;
}

// Control characters other than the tab, the line, page and column breaks have no place in a
// run's text (some stand for marks of the story's structure).
bool IsTextCharacter(char16_t ch) {
  return ch >= 0x20 || ch == u'\t' || ch == u'\u000B' || ch == u'\u000C' || ch == u'\u000E';
}

}  // namespace

Importer::Importer(qw::DocumentModel& document_model, std::shared_ptr<IImporterOptions> options)
    : DocumentModelImporter(document_model, options),
      document_model_(&document_model),
      rtf_options_(FormatOptionsOf<RtfDocumentImporterOptions>(options)),
      list_tables_(std::make_unique<rtf::ListTables>()),
      old_numbering_(std::make_unique<rtf::OldNumberingState>()) {
  // A loaded document's fields are updated as loading ends; pasting decides for itself.
  SetUpdateFields(true);
  document_properties_.SetDefaultCodePage(DefaultRtfCodePage());
  // What \\sectd brings back: the document's defaults, as each input position starts from.
  document_properties_.DefaultSectionProperties().InitializeDefault(document_model);
}

Importer::~Importer() {
  // Destinations hold decoders and formatting infos of the positions: they go first.
  state_manager_.reset();
}

SimpleDocumentModel& Importer::SimpleModel() const { return *document_model_; }

qw::PieceTable& Importer::MainPieceTable() const { return *document_model_->MainPieceTable(); }

DocumentNumbering& Importer::Numbering() const { return document_model_->Numbering(); }

qw::DocumentProtection& Importer::Protection() const { return document_model_->Protection(); }

qw::DocumentSettings& Importer::DocumentSettings() const {
  return document_model_->DocumentSettings();
}

DocumentStories& Importer::Stories() const { return document_model_->Stories(); }

DocumentMailMerge& Importer::MailMerge() const { return document_model_->MailMerge(); }

qw::DocumentOptions& Importer::DocumentOptions() const { return document_model_->Options(); }

DocumentTableDefaults& Importer::TableDefaults() const { return document_model_->TableDefaults(); }

DocumentVariableCollection& Importer::Variables() const { return document_model_->Variables(); }

DocumentModelFlags& Importer::Flags() const { return document_model_->Flags(); }

void Importer::ConvertListTables() {
  ListConverter(*this).Convert(*list_tables_);
  // Converted once: a later pair of tables brings only its own lists.
  *list_tables_ = rtf::ListTables();
}

rtf::OldListLevelInfo& Importer::GetOldListLevelInfo(int32_t level_number) {
  std::vector<rtf::OldListLevelInfo>& infos = old_numbering_->level_infos;
  const auto index = static_cast<size_t>(std::clamp(level_number, 0, kListLevelCount));
  if (infos.size() <= index) infos.resize(index + 1);
  return infos[index];
}

std::map<int32_t, rtf::OldListLevelInfo>& Importer::NumberingListToOldListLevelInfoMap() {
  return old_numbering_->list_infos;
}

void Importer::ThrowInvalidFile() { ThrowInvalidRtfFile(); }

void Importer::ThrowInvalidRtfFile() {
  throw RichEditArgumentException(Str(StringId::RichEditExceptionInvalidRtfFile));
}

void Importer::ThrowUnexpectedEndOfFile() {
  throw RichEditArgumentException(Str(StringId::RichEditExceptionUnexpectedEndOfFile));
}

void Importer::SetDestination(std::unique_ptr<DestinationBase> destination) {
  state_manager_->SetDestination(std::move(destination));
}

std::unique_ptr<DestinationBase> Importer::NewSkipDestination() {
  if (spare_skip_destinations_.empty()) return std::make_unique<SkipDestination>(*this);
  std::unique_ptr<DestinationBase> destination = std::move(spare_skip_destinations_.back());
  spare_skip_destinations_.pop_back();
  destination->AsReusableSkip()->Reuse();
  return destination;
}

void Importer::RecycleDestination(std::unique_ptr<DestinationBase> destination) {
  if (destination && destination->AsReusableSkip() &&
      spare_skip_destinations_.size() < kMaxSpareSkipDestinations)
    spare_skip_destinations_.push_back(std::move(destination));
}

CodePageConverters& Importer::Converters() {
  // Opening a converter looks its name up among ICU's aliases and loads its tables, a good part
  // of a small file's read: the thread keeps each converter it opened (reset around each use) and
  // the reads after it take them from there. A converter serves one thread at a time.
  thread_local CodePageConverters converters;
  return converters;
}

// ---------------------------------------------------------------------------------------------
// Reading

void Importer::ImportCore(Stream& stream) {
  const FieldUpdateOnLoadOptions update_options = rtf_options_->GetNativeOptions();
  SetContent(*document_model_, DocumentModelChangeType::LoadNewDocument,
             UpdateFields() ? &update_options : nullptr, [&] {
               Finally forget_stream([this] { stream_ = nullptr; });
               state_manager_ = std::make_unique<ParserStateManager>(*this);
               state_manager_->Initialize();
               stream_ = &stream;
               ImportRtfStream(stream);
             });
}

int Importer::RefillAndReadByte() {
  if (!stream_) return kEndOfStream;
  // No larger than what is left, within bounds: a small file is not given (and cleared) a
  // buffer of the largest size.
  const int64_t left = stream_->Size() - stream_->Position();
  buffer_.resize(
      static_cast<size_t>(std::clamp<int64_t>(left, kSmallestReadBufferSize, kReadBufferSize)));
  buffer_count_ = stream_->Read(std::span(buffer_.data(), buffer_.size()));
  buffer_position_ = 0;
  if (buffer_count_ == 0) return kEndOfStream;
  return buffer_[buffer_position_++];
}

void Importer::ImportRtfStream(Stream& stream) {
  // One change of the defaults, not one per value: each change of them refreshes the character
  // formatting of every story.
  CharacterProperties& defaults = document_model_->DefaultCharacterProperties();
  defaults.BeginUpdate();
  defaults.SetFontName(u"Times New Roman");
  defaults.SetDoubleFontSize(24);
  defaults.EndUpdate();

  stream.SetPosition(0);
  std::array<uint8_t, 5> signature{};
  const size_t read = stream.Read(signature);
  if (read != signature.size() || std::memcmp(signature.data(), "{\\rtf", 5) != 0)
    ThrowInvalidRtfFile();
  // The outermost "{" is the group the state manager starts with.
  stream.SetPosition(1);
  buffer_position_ = buffer_count_ = 0;

  int pending = kEndOfStream;
  int64_t taken = 0;
  for (;;) {
    uint8_t ch;
    if (pending != kEndOfStream) {
      ch = static_cast<uint8_t>(pending);
      pending = kEndOfStream;
    } else {
      const int next = ReadByte();
      if (next == kEndOfStream) break;
      ch = static_cast<uint8_t>(next);
    }
    ++taken;
    if (state_manager_->GetParsingState() == ParsingState::BinData) {
      ProcessBinByte(ch);
      continue;
    }
    if (skipped_group_depth_ > 0) {
      pending = SkipTooDeepGroupByte(ch);
      continue;
    }
    bool closed = false;
    switch (ch) {
      case '\\': {
        const int delimiter = ParseRtfKeyword();
        if (delimiter != ' ') pending = delimiter;
        break;
      }
      case '\n':
      case '\r':
        break;
      case '{':
        FlushDecoder();
        PushRtfState();
        break;
      case '}':
        FlushDecoder();
        closed = PopRtfState();
        break;
      default:
        if (state_manager_->GetParsingState() == ParsingState::HexData) {
          // Line breaks are no part of RTF's text: one between the two digits is skipped.
          int low = ReadByte();
          while (low == '\r' || low == '\n') low = ReadByte();
          state_manager_->SetParsingState(ParsingState::Normal);
          const auto low_digit = static_cast<uint8_t>(low == kEndOfStream ? 0 : low);
          const auto byte = static_cast<uint8_t>(HexDigitValue(ch) * 16 + HexDigitValue(low_digit));
          // An escaped ";" is text, not the end of an entry, where a destination tells them apart
          // (no code page uses the byte inside a double-byte character).
          if (byte == ';' && skip_count_ == 0 && Destination().TakesEscapedEntryEnd()) {
            FlushDecoder();
            Destination().ProcessEscapedEntryEnd();
          } else {
            ProcessTextByte(byte);
          }
        } else {
          // The run's further bytes count as taken one by one would have.
          const int64_t first = taken;
          taken += static_cast<int64_t>(ProcessTextRun(ch));
          for (int64_t mark = (first + 1023) / 1024 * 1024; mark < taken; mark += 1024)
            Progress().SetProgress(static_cast<int32_t>(std::min<int64_t>(mark, INT32_MAX)));
        }
        break;
    }
    if (closed) break;
    if (taken % 1024 == 0)
      Progress().SetProgress(static_cast<int32_t>(std::min<int64_t>(taken, INT32_MAX)));
  }
  FinishImport();
}

int Importer::SkipTooDeepGroupByte(uint8_t ch) {
  // Only braces count here; escaped braces and binary data are stepped over.
  switch (ch) {
    case '{':
      ++skipped_group_depth_;
      return kEndOfStream;
    case '}':
      --skipped_group_depth_;
      return kEndOfStream;
    case '\\': {
      const int next = ReadByte();
      if (next == kEndOfStream || !IsLetter(static_cast<uint8_t>(next))) return kEndOfStream;
      std::string word(1, static_cast<char>(next));
      int c = ReadByte();
      while (c != kEndOfStream && IsLetter(static_cast<uint8_t>(c))) {
        if (word.size() < kMaxKeywordLength) word.push_back(static_cast<char>(c));
        c = ReadByte();
      }
      int64_t value = 0;
      bool has_value = false;
      while (c != kEndOfStream && IsDigit(static_cast<uint8_t>(c))) {
        value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
        has_value = true;
        c = ReadByte();
      }
      if (word == "bin" && has_value) {
        // The delimiter is the first data byte unless it is a space.
        int64_t count = value - (c != kEndOfStream && c != ' ' ? 1 : 0);
        while (count-- > 0 && ReadByte() != kEndOfStream) {
        }
        return kEndOfStream;
      }
      // The delimiter is looked at again: it may be a brace.
      return c;
    }
    default:
      return kEndOfStream;
  }
}

int Importer::ParseRtfKeyword() {
  const int first = ReadByte();
  if (first == kEndOfStream) return kEndOfStream;
  if (!IsLetter(static_cast<uint8_t>(first))) {
    TranslateControlChar(static_cast<char16_t>(first));
    return ' ';
  }
  FlushDecoder();
  // The word is read from the buffer through locals: the stores of its letters could otherwise
  // stand for any member, which would be read again for every byte.
  const uint8_t* data = buffer_.data();
  size_t position = buffer_position_;
  size_t count = buffer_count_;
  const auto next = [&]() -> int {
    if (position != count) return data[position++];
    buffer_position_ = position;
    const int c = RefillAndReadByte();
    data = buffer_.data();
    position = buffer_position_;
    count = buffer_count_;
    return c;
  };
  char* const letters = keyword_.data();
  size_t length = 0;
  letters[length++] = static_cast<char>(first);
  int c = next();
  while (c != kEndOfStream && IsLetter(static_cast<uint8_t>(c))) {
    if (length < kMaxKeywordLength) letters[length++] = static_cast<char>(c);
    c = next();
  }
  bool negative = false;
  if (c == '-') {
    c = next();
    if (c != kEndOfStream && IsDigit(static_cast<uint8_t>(c))) negative = true;
  }
  bool has_parameter = false;
  int64_t value = 0;
  while (c != kEndOfStream && IsDigit(static_cast<uint8_t>(c))) {
    // A parameter beyond 32 bits saturates: the file still reads.
    value = std::min<int64_t>(value * 10 + (c - '0'), int64_t{INT32_MAX} + 1);
    has_parameter = true;
    c = next();
  }
  buffer_position_ = position;
  if (negative) value = -value;
  const auto parameter = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  TranslateKeyword(std::string_view(keyword_.data(), length), has_parameter ? parameter : 0,
                   has_parameter);
  return c;
}

void Importer::TranslateKeyword(std::string_view keyword, int32_t value, bool has_parameter) {
  if (skip_count_ > 0 && keyword != "bin") {
    --skip_count_;
    return;
  }
  const bool handled = Destination().ProcessKeyword(keyword, value, has_parameter);
  if (handled) {
    if (!Destination().SkipsGroup()) optional_group_level_ = INT32_MAX;
    return;
  }
  if (optional_group_level_ != INT32_MAX) SetDestination(NewSkipDestination());
}

void Importer::TranslateControlChar(char16_t ch) {
  if (skip_count_ > 0 && ch != u'\'') {
    --skip_count_;
    return;
  }
  Destination().ProcessControlChar(ch);
}

void Importer::MarkOptionalGroup() {
  if (Destination().NonEmpty()) return;
  FlushDecoder();
  optional_group_level_ = state_manager_->GroupCount();
}

void Importer::ProcessTextByte(uint8_t byte) {
  if (skip_count_ > 0) {
    --skip_count_;
    return;
  }
  Position().RtfFormattingInfo().Decoder().ProcessChar(*this, byte);
}

size_t Importer::ProcessTextRun(uint8_t first) {
  // The first byte was the buffer's last one read (a keyword's delimiter among them). Until a
  // byte the reader looks at itself, the bytes after it are text for the same decoder: nothing
  // but a decoder handing text on changes what reads them.
  if (skip_count_ > 0 || buffer_position_ == 0 || buffer_[buffer_position_ - 1] != first) {
    ProcessTextByte(first);
    return 0;
  }
  size_t end = buffer_position_;
  while (end != buffer_count_) {
    const uint8_t byte = buffer_[end];
    if (byte == '\\' || byte == '{' || byte == '}' || byte == '\r' || byte == '\n') break;
    ++end;
  }
  const uint8_t* run = buffer_.data() + buffer_position_ - 1;
  const size_t taken =
      Position().RtfFormattingInfo().Decoder().ProcessChars(*this, run, end - buffer_position_ + 1);
  buffer_position_ += taken - 1;
  return taken - 1;
}

void Importer::ProcessBinByte(uint8_t byte) {
  Destination().ProcessBinChar(byte);
  if (--bin_char_count_ > 0) return;
  bin_char_count_ = 0;
  state_manager_->SetParsingState(ParsingState::Normal);
  CountSkippedCharacter();
}

void Importer::SetBinCharCount(int32_t count) {
  if (count <= 0) ThrowArgumentExceptionForIntegerValue(u"BinCharCount", count);
  bin_char_count_ = count;
}

void Importer::PushRtfState() {
  if (state_manager_->GroupCount() >= ParserStateManager::kMaxGroupDepth) {
    // Deeper groups are skipped whole: nesting from a file never grows the stack without end.
    skipped_group_depth_ = 1;
    return;
  }
  state_manager_->PushState();
}

bool Importer::PopRtfState() {
  skip_count_ = 0;
  if (state_manager_->GroupCount() <= 1) return true;
  if (state_manager_->GroupCount() == optional_group_level_) optional_group_level_ = INT32_MAX;
  std::unique_ptr<DestinationBase> nested = state_manager_->PopState();
  if (state_manager_->GroupCount() >= optional_group_level_) SetDestination(NewSkipDestination());
  nested->AfterPopRtfState();
  RecycleDestination(std::move(nested));
  return false;
}

void Importer::FinishImport() {
  // The text read last is part of the document even when the file ends without its braces.
  if (state_manager_->GetParsingState() != ParsingState::BinData) FlushDecoder();
  while (state_manager_->GroupCount() > 1) PopRtfState();
  if (bin_char_count_ != 0) ThrowUnexpectedEndOfFile();
  if (GetPieceTableInfo().OpenFieldCount() != 0) ThrowInvalidRtfFile();
  auto* body = dynamic_cast<DefaultDestination*>(&Destination());
  if (!body) ThrowInternalException();
  body->FinalizePieceTableCreation();
}

// ---------------------------------------------------------------------------------------------
// Text

void Importer::DeliverText(const std::u16string& text) {
  if (text.empty()) return;
  if (Destination().CanAppendText() && text.size() > 1) {
    Destination().ProcessText(text);
    return;
  }
  for (const char16_t ch : text) Destination().ProcessChar(ch);
}

void Importer::ParseCharWithoutDecoding(char16_t ch) {
  FlushDecoder();
  if (skip_count_ == 0) Destination().ProcessChar(ch);
  CountSkippedCharacter();
}

void Importer::ParseUnicodeKeyword(int32_t value) {
  // Negative numbers stand for characters above U+7FFF. A number outside 16 bits either way
  // (a saturated parameter among them) names no character: it is dropped with its fallback,
  // rather than wrapped into an unrelated one.
  if (value < -32768 || value > 0xFFFF) {
    FlushDecoder();
    skip_count_ = Position().RtfFormattingInfo().UnicodeCharacterByteCount();
    return;
  }
  auto ch = static_cast<char16_t>(static_cast<uint32_t>(value) & 0xFFFF);
  // Symbol fonts' private range stands for the bytes of the symbol character set. In a font of
  // that set the code stays as it is, as its \'hh bytes and the DOCX reader's symbols do: the
  // layout and the PDF show it through the font's own table (a check mark, not a u with diaeresis).
  // In any other font it is the byte's character.
  const bool symbol_font = Position().RtfFormattingInfo().CodePage() == kSymbolCodePage;
  if (!symbol_font && ch >= 0xF020 && ch <= 0xF0FF) ch = static_cast<char16_t>(ch - 0xF000);
  ParseUnicodeChar(ch);
}

void Importer::ParseUnicodeChar(char16_t ch) {
  FlushDecoder();
  Destination().ProcessChar(ch);
  skip_count_ = Position().RtfFormattingInfo().UnicodeCharacterByteCount();
}

void Importer::ParseEscapedChar(char16_t ch) {
  FlushDecoder();
  Destination().ProcessChar(ch);
}

void Importer::SetCodePage(int32_t code_page) {
  FormattingInfo& info = Position().RtfFormattingInfo();
  if (info.CodePage() == code_page) return;
  // The group's info may be shared with the snapshot of the enclosing group: change a copy.
  Position().RenewRtfFormattingInfo(code_page);
}

void Importer::SetFont(const FontInfo& font) {
  Position().SetFontName(font.name);
  const int32_t code_page = font.charset >= 0 ? CharsetToCodePage(font.charset) : 0;
  SetCodePage(code_page != 0 ? code_page : SystemAnsiCodePage());
}

void Importer::AppendText(std::u16string_view text) {
  qw::PieceTable& piece_table = PieceTable();
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && IsTextCharacter(text[i])) continue;
    if (i > start) piece_table.InsertTextCore(Position(), text.substr(start, i - start), false);
    start = i + 1;
  }
}

std::u16string Importer::GetUserNameById(int32_t id) {
  const std::vector<std::u16string>& names = document_properties_.UserNames();
  if (id < 1 || id > static_cast<int32_t>(names.size())) return {};
  return names[static_cast<size_t>(id) - 1];
}

// ---------------------------------------------------------------------------------------------
// Paragraphs and sections

void Importer::InsertParagraph() {
  InputPosition& position = Position();
  if (position.RtfFormattingInfo().Deleted() && rtf_options_->IgnoreDeletedText()) return;
  CountParagraph();
  const int32_t paragraph_index = position.ParagraphIndex();
  CharacterFormattingBase& formatting = position.CharacterFormatting();
  if (position.UseLowAnsiCharactersFontName()) {
    const std::u16string saved = formatting.FontName();
    const CharacterFormattingOptions saved_use = formatting.Options();
    formatting.SetFontName(position.LowAnsiCharactersFontName());
    PieceTable().InsertParagraphCore(position);
    formatting.SetFontName(saved);
    formatting.SetOptions(saved_use);
  } else {
    PieceTable().InsertParagraphCore(position);
  }
  ApplyParagraphFormatting(paragraph_index, false);
  ApplyParagraphFrameFormatting(paragraph_index);
}

void Importer::ApplyParagraphFrameFormatting(int32_t paragraph_index) {
  qw::PieceTable& piece_table = PieceTable();
  Paragraph& paragraph = *piece_table.Paragraphs()[paragraph_index];
  const qw::ParagraphFrameFormattingInfo* frame = Position().ParagraphFrameFormattingInfo();
  if (!frame) {
    // A style's frame does not reach a paragraph the file gave no frame words.
    if (paragraph.HasMergedFrameProperties()) paragraph.SetDefaultFrameProperties();
    return;
  }
  is_contains_paragraph_frame_ = true;
  const std::unique_ptr<MergedFrameProperties> style_frame = paragraph.GetMergedFrameProperties();
  if (style_frame && style_frame->Info() == *frame) return;
  if (!last_frame_formatting_ || !(*last_frame_formatting_ == *frame)) {
    const ParagraphFrameFormattingBase record(&piece_table, document_model_, frame,
                                              ParagraphFrameFormattingOptions::CreateAllUsed());
    last_frame_properties_cache_index_ =
        document_model_->Cache().ParagraphFrameFormattingCache().GetItemIndex(record);
    last_frame_formatting_ = *frame;
  }
  paragraph.CreateFrameProperties().SetIndexInitial(last_frame_properties_cache_index_);
}

void Importer::InsertSection() {
  qw::PieceTable& piece_table = PieceTable();
  // Sections end only in the body; elsewhere the break ends a paragraph.
  if (&piece_table != document_model_->MainPieceTable()) {
    InsertParagraph();
    return;
  }
  HistoryTransaction transaction(&document_model_->History());
  InputPosition& position = Position();
  const int32_t paragraph_index = position.ParagraphIndex();
  piece_table.InsertSectionParagraphCore(position);
  ApplyParagraphFormatting(paragraph_index, true);
}

void Importer::ApplySectionFormatting(bool skip_numbering) {
  qw::Section& section = *document_model_->Sections().Last();
  SectionFormattingInfo& info = Position().SectionFormattingInfo();
  PageInfo page = info.Page();
  page.ValidatePaperKind(UnitConverter());
  section.Page().CopyFrom(page);
  section.Margins().CopyFrom(info.Margins());
  section.GeneralSettings().CopyFrom(info.GeneralSectionInfo());
  section.LineNumbering().CopyFrom(info.LineNumbering());
  section.Columns().CopyFrom(info.Columns());
  section.FootNote().CopyFrom(info.FootNote());
  section.EndNote().CopyFrom(info.EndNote());
  const ParagraphFormattingInfo& pending = Position().ParagraphFormattingInfo();
  if (skip_numbering || pending.NumberingListIndex() < 0 ||
      !document_model_->DocumentCapabilities().AnyNumberingAllowed()) {
    Position().SetCurrentOldListIndexes(-2);
  } else {
    Paragraph& paragraph = *PieceTable().Paragraphs()[Position().ParagraphIndex()];
    if (paragraph.GetOwnNumberingListIndex() < 0)
      AddParagraphToList(paragraph.Index(), pending.NumberingListIndex(), pending.ListLevelIndex());
  }
  PageNumberingInfo numbering = info.PageNumbering();
  const bool first_section = document_model_->Sections().Count() == 1;
  if ((first_section || info.RestartPageNumbering()) && numbering.first_page_number >= 0) {
    numbering.SetContinueNumbering(false);
  } else {
    numbering.first_page_number = -1;
    numbering.SetContinueNumbering(true);
  }
  section.PageNumbering().CopyFrom(numbering);
}

void Importer::ApplyFormattingToLastParagraph() {
  qw::PieceTable& piece_table = PieceTable();
  const int32_t last = piece_table.Paragraphs().Count() - 1;
  ApplyParagraphFormatting(last, false);
  ApplyParagraphFrameFormatting(last);
  const Paragraph& paragraph = *piece_table.Paragraphs()[last];
  auto* mark = static_cast<TextRunBase*>(piece_table.Runs()[paragraph.LastRunIndex()]);
  mark->CharacterProperties().CopyFrom(Position().CharacterFormatting());
  mark->SetCharacterStyleIndex(Position().CharacterStyleIndex());
}

void Importer::ApplyParagraphFormatting(int32_t paragraph_index, bool section_break) {
  qw::PieceTable& piece_table = PieceTable();
  Paragraph& paragraph = *piece_table.Paragraphs()[paragraph_index];
  const ParagraphFormattingInfo& pending = Position().ParagraphFormattingInfo();
  if (pending.StyleIndex() != paragraph.ParagraphStyleIndex())
    paragraph.SetParagraphStyleIndexCore(pending.StyleIndex());
  if (!last_paragraph_formatting_ || !last_paragraph_formatting_->SameFormatting(pending)) {
    ParagraphFormattingInfo info = pending;
    info.ApplyLineSpacing(UnitConverter());
    const ParagraphFormattingBase record(
        &piece_table, document_model_, &info,
        ParagraphFormattingOptions(ParagraphFormattingOptions::kAll));
    last_paragraph_properties_cache_index_ =
        document_model_->Cache().ParagraphFormattingCache().GetItemIndex(record);
    last_paragraph_formatting_ = pending;
    ++paragraph_properties_built_;
  }
  paragraph.ParagraphProperties().SetIndexInitial(last_paragraph_properties_cache_index_);
  paragraph.OnParagraphPropertiesChanged();
  if (document_model_->DocumentCapabilities().AnyNumberingAllowed()) {
    const int32_t list_index = pending.NumberingListIndex();
    if ((list_index >= 0 || list_index == -2) && !(section_break && paragraph.IsEmpty())) {
      AddParagraphToList(paragraph_index, list_index, pending.ListLevelIndex());
    } else if (list_index < 0 && !Position().CurrentOldListSkipNumbering()) {
      Position().SetCurrentOldListIndexes(-2);
    }
  }
  if (pending.Tabs().Count() > 0) paragraph.SetOwnTabs(pending.Tabs());
}

void Importer::AddParagraphToList(int32_t paragraph_index, int32_t list_index, int32_t level) {
  // A level beyond the list's nine counts as the first.
  if (level < 0 || level >= kListLevelCount) level = 0;
  if (list_index == -2) level = 0;
  if (list_index >= document_model_->Numbering().NumberingLists().Count()) return;
  if (list_index >= 0) {
    const qw::NumberingList& list = *document_model_->Numbering().NumberingLists()[list_index];
    if (document_model_->DocumentCapabilities().OnlyBulletedNumberingAllowed() &&
        NumberingListHelper::GetListType(list) == NumberingType::Simple) {
      NumberingListHelper::UpdateListLevelProperties(
          list, [](const ListLevelProperties&) { return true; },
          [](ListLevelProperties& p) {
            p.SetDisplayFormatString(u"\u00B7");
            p.SetFormat(NumberingFormat::Bullet);
          });
      for (int32_t i = 0; i < list.Levels().Count(); ++i)
        list.Levels()[i].CharacterProperties().SetFontName(u"Symbol");
    } else if (document_model_->DocumentCapabilities().OnlySimpleNumberingAllowed() &&
               NumberingListHelper::GetListType(list) == NumberingType::Bullet) {
      NumberingListHelper::UpdateListLevelProperties(
          list, [](const ListLevelProperties&) { return true; },
          [](ListLevelProperties& p) {
            p.SetDisplayFormatString(u"%0:s.");
            p.SetFormat(NumberingFormat::Decimal);
          });
      const std::u16string font = document_model_->DefaultCharacterProperties().FontName();
      for (int32_t i = 0; i < list.Levels().Count(); ++i)
        list.Levels()[i].CharacterProperties().SetFontName(font);
    }
    if (!document_model_->DocumentCapabilities().MultiLevelAllowed()) level = 0;
  }
  try {
    PieceTable().Numbering().AddParagraphToList(paragraph_index, list_index, level);
  } catch (const Exception&) {
    // A level the list does not have leaves the paragraph unnumbered.
  }
}

}  // namespace qw::rtf
