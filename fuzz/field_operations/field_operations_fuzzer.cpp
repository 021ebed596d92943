// Edits one story's fields with operations chosen by the input bytes, with undo and redo and
// updates of every field among them. After every step the story must agree with itself; an
// operation the story refuses must leave the text and the fields as they were; every field's code
// must scan to its end and parse.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "base/exception.h"
#include "base/utf.h"
#include "model/document/document_model.h"
#include "model/document/field_document_variables.h"
#include "model/document/piece_table.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/fields/document_field_iterator.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/field_scanner.h"
#include "model/fields/field_updater.h"
#include "model/fields/instruction_collection.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"

namespace {

// A run ends after this many steps or when the input is used up, whichever comes first, so the
// work per input stays bounded.
constexpr int kMaxSteps = 200;

// Turns the fuzz input into decisions, taken one byte at a time from the front. Once the input is
// used up Next() gives 0, so an operation begun on the last bytes still gets all its operands.
class Bytes {
 public:
  explicit Bytes(std::span<const uint8_t> data) : data_(data) {}
  bool Exhausted() const { return next_ >= data_.size(); }
  uint8_t Next() { return Exhausted() ? 0 : data_[next_++]; }
  // Gives 0 to bound - 1 from one byte: byte 200 with bound 14 gives 4. A bound of zero or less
  // gives 0 and takes no byte. With a bound above 256, results stop at 255.
  int32_t Below(int32_t bound) { return bound <= 0 ? 0 : Next() % bound; }
  // A short text with the characters field codes care about most.
  std::u16string Text() {
    static constexpr char16_t kAlphabet[] = u"ab \\\"*@#=+(),;{}|1\u203A";
    std::u16string text;
    // Draws 0 to 7 characters. std::size also counts the literal's closing null, and the - 1 keeps
    // it out of the text.
    for (int32_t i = Below(8); i > 0; --i) text += kAlphabet[Below(std::size(kAlphabet) - 1)];
    return text;
  }

 private:
  // Only a view: the input buffer must outlive this object.
  std::span<const uint8_t> data_;
  size_t next_ = 0;
};

class AcceptAll final : public qw::IFieldSwitchDeclarations {
 public:
  bool IsSwitchWithArgument(std::u16string_view) const override { return true; }
  bool CanUseSwitchWithoutArgument(std::u16string_view) const override { return true; }
  bool IsSwitchArgumentField(std::u16string_view) const override { return true; }
};

// The last operation tried, for the report of a failing step.
int last_operation = -1;

// Aborts rather than throws, so no handler for qw::Exception can swallow a finding.
[[noreturn]] void Fail(int step, const char* what) {
  std::fprintf(stderr, "step %d (operation %d): %s\n", step, last_operation, what);
  std::abort();
}

// A fingerprint to compare before and after a step: the plain text, "#", then one "f" per field.
// Plain text "ab" with two fields gives "ab#ff".
std::u16string Content(const qw::PieceTable& story) {
  return story.GetPlainText(0, story.DocumentEndLogPosition()) + u"#" +
         std::u16string(static_cast<size_t>(story.Fields().Count()), u'f');
}

void ReadEveryCode(qw::PieceTable& story, int step) {
  for (int32_t i = 0; i < story.Fields().Count(); ++i) {
    const qw::Field& field = *story.Fields().GetItem(i);
    qw::DocumentFieldIterator iterator(story, field.Code().Start(), field.Code().End());
    qw::FieldScanner scanner(iterator);
    // Bounded by the length of the whole story, not of this code, which is enough to catch a
    // scanner that never reaches Eof. A story ending at 30 allows 34 tokens; the 35th fails.
    const int32_t bound = story.DocumentEndLogPosition() + 4;
    int32_t tokens = 0;
    while (scanner.Scan()->Kind() != qw::TokenKind::Eof) {
      if (++tokens > bound) Fail(step, "a field code gave more tokens than it has characters");
    }
    // The first scanner has already run to Eof, so parsing needs a new iterator and scanner over
    // the same range.
    qw::DocumentFieldIterator again(story, field.Code().Start(), field.Code().End());
    qw::FieldScanner parser(again);
    parser.Scan();
    (void)qw::ParseInstructions(parser, AcceptAll());
  }
}

// Runs one operation; false when the story refused it.
bool Operate(qw::DocumentModel& model, qw::PieceTable& story, Bytes& bytes) {
  const int32_t end = story.DocumentEndLogPosition();
  const int32_t field_count = story.Fields().Count();
  // The field is drawn before the operation, and takes a byte only when the story has fields. The
  // same bytes therefore mean different operations depending on the field count.
  qw::Field* field = field_count > 0 ? story.Fields().GetItem(bytes.Below(field_count)) : nullptr;
  try {
    // Stored before the operation runs, so that Fail can name it. The range is 0 to 13; 11 has no
    // case of its own and goes to redo in the default branch.
    last_operation = bytes.Below(14);
    switch (last_operation) {
      case 0:
        // The + 1 lets the draw include the end position itself.
        story.InsertText(bytes.Below(end + 1), bytes.Text());
        break;
      case 1:
        story.CreateField(bytes.Below(end + 1), bytes.Below(6));
        break;
      case 2: {
        const int32_t start = bytes.Below(end + 1);
        // Not clamped to the story: with end 30, start 30 and a draw of 5, the code would end at
        // 34. Such ranges test how the story refuses them.
        const int32_t code_end = start + bytes.Below(6);
        story.CreateFieldWithResult(start, code_end, bytes.Below(6));
        break;
      }
      case 3: {
        qw::HyperlinkInfo info;
        info.navigate_uri = bytes.Text();
        info.tool_tip = bytes.Text();
        qw::FieldHyperlinkOperations(story).CreateHyperlink(bytes.Below(end + 1), bytes.Below(6),
                                                            info);
        break;
      }
      case 4:
        // With no field to act on, this and the other field cases do nothing and still count as
        // accepted.
        if (field) qw::FieldHyperlinkOperations(story).DeleteHyperlink(*field);
        break;
      case 5:
        if (field) story.DeleteFieldWithoutResult(*field);
        break;
      case 6:
        if (field) story.ToggleFieldCodes(*field);
        break;
      case 7:
        if (field) story.ToggleFieldLocked(*field);
        break;
      case 8:
        if (field) qw::FieldHyperlinkOperations(story).ModifyFieldCode(*field, bytes.Text());
        break;
      case 9:
        if (field) qw::FieldHyperlinkOperations(story).ModifyFieldResult(*field, bytes.Text());
        break;
      case 10:
        if (model.History().CanUndo()) model.Undo();
        break;
      case 12: {
        // Well-formed codes, which random text would seldom produce, so that the update in case 13
        // has fields to calculate. "DOCVARIABLE v" names the variable added at the start of each
        // input.
        static const char16_t* const kCodes[] = {
            u"SEQ a",          u"SEQ a \\r 5", u"IF 1 = 1 \"yes\" \"no\"", u"SYMBOL 65",
            u"DOCVARIABLE v",  u"= 1+2",       u"HYPERLINK \"x\"",         u"MERGEFIELD m",
            u"TC \"e\" \\l 2", u"NUMPAGES",    u"PAGEREF bm \\h",          u"DATE \\@ \"'x\""};
        if (field)
          qw::FieldHyperlinkOperations(story).ModifyFieldCode(
              *field, kCodes[bytes.Below(std::size(kCodes))]);
        break;
      }
      case 13:
        qw::FieldUpdater(story).UpdateFields(qw::UpdateFieldOperationType::Normal);
        break;
      default:
        if (model.History().CanRedo()) model.Redo();
        break;
    }
  } catch (const qw::Exception& e) {
    // Refusals are ordinary here, so they are printed only when this environment variable is set.
    if (std::getenv("QW_FUZZ_VERBOSE"))
      std::fprintf(stderr, "refused: %s\n", qw::Utf16ToUtf8(e.Message()).c_str());
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes bytes(std::span<const uint8_t>(data, size));
  auto model = qw::DocumentModel::Create();
  qw::AddFieldServices(*model);
  model->Variables().Add(u"v", std::u16string(u"value"));
  qw::PieceTable& story = *model->MainPieceTable();
  // Starting text in two paragraphs, so that even the first operations have positions and ranges
  // to work on.
  story.InsertText(0, u"0123456789 abcdef");
  story.InsertParagraph(story.DocumentEndLogPosition());
  story.InsertText(story.DocumentEndLogPosition(), u"ghij klmn");
  for (int step = 1; step <= kMaxSteps && !bytes.Exhausted(); ++step) {
    const std::u16string before = Content(story);
    // Operate runs first; the content is compared only if it returned false, since an accepted
    // operation may change the story.
    if (!Operate(*model, story, bytes) && Content(story) != before)
      Fail(step, "a refused operation changed the story");
    try {
      story.CheckInvariants();
    } catch (const qw::Exception&) {
      // Reported through Fail so that the output names the step and the operation that led here.
      Fail(step, "the story disagrees with itself");
    }
    ReadEveryCode(story, step);
  }
  return 0;
}
