#include "random_api_walk.h"

#include <algorithm>
#include <sstream>
#include <utility>
#include <vector>

#include "api/bookmarks.h"
#include "api/character_properties.h"
#include "api/fields.h"
#include "api/hyperlinks.h"
#include "api/paragraph_properties.h"
#include "api/paragraphs.h"
#include "api/sections.h"
#include "api/shapes.h"
#include "api/styles.h"
#include "api/table_properties.h"
#include "api/tables.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "base/utf.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/numbering_default_lists.h"
#include "model/story/field.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_run_collection.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"

namespace qw::testing {
namespace {

// Every section with its page and margins, every field and table with its extent, every
// paragraph with its style, formatting and list, every run with its text and formatting.
std::string Dump(PieceTable& story) {
  std::ostringstream out;
  const SectionCollection& sections = story.DocumentModel()->Sections();
  for (int32_t s = 0; s < sections.Count(); ++s) {
    const Section& section = *sections.GetItem(s);
    out << "S" << section.FirstParagraphIndex() << "-" << section.LastParagraphIndex() << "/"
        << section.Margins().Left() << "/" << section.Page().Width() << "x"
        << section.Page().Height() << (section.Page().Landscape() ? "L" : "P");
  }
  const BookmarkCollection& bookmarks = story.Marks().Bookmarks();
  for (int32_t b = 0; b < bookmarks.Count(); ++b) {
    const Bookmark& bookmark = *bookmarks.GetItem(b);
    out << "B" << Utf16ToUtf8(bookmark.Name()) << "@" << bookmark.Start() << "-" << bookmark.End();
  }
  const FieldCollection& fields = story.Fields();
  for (int32_t f = 0; f < fields.Count(); ++f) {
    const Field& field = *fields[f];
    out << "F" << field.FirstRunIndex() << "-" << field.Code().End() << "-" << field.LastRunIndex()
        << (field.Locked() ? "L" : "") << (field.IsCodeView() ? "C" : "");
  }
  // Found, not made: a story's first look at its tables makes the built-in table styles.
  const StoryTables* story_tables = FindStoryTables(story);
  const int32_t table_count = story_tables ? story_tables->Tables().Count() : 0;
  for (int32_t t = 0; t < table_count; ++t) {
    const Table& table = *story_tables->Tables().GetTable(t);
    out << "T" << table.StartParagraphIndex() << "-" << table.EndParagraphIndex() << "/"
        << table.NestedLevel() << "/" << table.StyleIndex() << "/"
        << table.TableProperties().Borders().TopBorder().Color() << ":";
    for (int32_t r = 0; r < table.Rows().Count(); ++r) {
      const TableRow& row = *table.Rows().GetItem(r);
      out << row.CellCount() << "(";
      for (int32_t c = 0; c < row.CellCount(); ++c) {
        const TableCellProperties& cell = row.GetCell(c)->Properties();
        out << static_cast<int>(cell.VerticalAlignment()) << "/"
            << cell.Borders().LeftBorder().Width() << "/"
            << static_cast<int>(cell.Borders().LeftBorder().Style()) << ",";
      }
      out << "),";
    }
  }
  const auto& paragraphs = story.Paragraphs();
  for (int32_t p = 0; p < paragraphs.Count(); ++p) {
    const SimpleParagraph& paragraph = *paragraphs[p];
    out << "P" << paragraph.ParagraphStyleIndex() << "/" << paragraph.ParagraphPropertiesIndex()
        << "/" << paragraph.GetOwnNumberingListIndex() << "." << paragraph.GetOwnListLevelIndex()
        << "[";
    for (int32_t r = paragraph.FirstRunIndex(); r <= paragraph.LastRunIndex(); ++r) {
      const TextRunBase& run = *story.Runs()[r];
      out << "(" << Utf16ToUtf8(story.GetRunNonEmptyText(r)) << "|" << run.CharacterStyleIndex()
          << "/" << run.CharacterPropertiesIndex();
      // A floating object's name, size and wrapping, which the shape writes change.
      if (const auto* anchor = dynamic_cast<const FloatingObjectAnchorRun*>(&run)) {
        const Size size = anchor->ActualSize();
        out << "/" << Utf16ToUtf8(anchor->Name()) << "/" << size.cx << "x" << size.cy << "/"
            << static_cast<int>(anchor->FloatingObjectProperties().TextWrapType());
      }
      out << ")";
    }
    out << "]";
  }
  return out.str();
}

std::u16string AsStory(std::u16string text) {
  // Plain text's line breaks become paragraph marks.
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    out.push_back(text[i] == u'\n' ? u'\r' : text[i]);
  }
  return out;
}

}  // namespace

class ApiWalk::Impl {
 public:
  explicit Impl(Choose choose) : choose_(std::move(choose)), doc_(u"ab cd\ref") {
    source_.Api().SetRtfText(u"{\\rtf1\\ansi {\\b bold}\\par {\\i it}\\par}");
    DocumentModel& model = doc_.Model();
    DefaultNumberingListHelper::InsertNumberingLists(model.Numbering(), model.UnitConverter(),
                                                     model.DocumentSettings().DefaultTabWidth());
    model.History().Clear();
    reference_ = doc_.Text();
    history_.push_back(Dump(doc_.Story()));
  }

  std::string Step() {
    PieceTable& story = doc_.Story();
    DocumentHistory& history = doc_.Model().History();
    const int32_t kind = Pick(12);
    const std::string before = Dump(story);
    // Predicted from the plain text only while no anchor or mark stood in the story before.
    structured_ = Structured();
    try {
      if (kind == 0 && history.CanUndo()) {
        last_ = "undo";
        history.Undo();
        --at_;
        reference_ = doc_.Text();
        return Expect(history_[static_cast<size_t>(at_)], "undo");
      }
      if (kind == 1 && history.CanRedo()) {
        last_ = "redo";
        history.Redo();
        ++at_;
        reference_ = doc_.Text();
        return Expect(history_[static_cast<size_t>(at_)], "redo");
      }
      if (!Edit() && !structured_) return CheckUnchanged(before);
    } catch (const Exception& e) {
      // A refused call changes nothing and leaves no update open.
      last_ += " raised " + Utf16ToUtf8(e.Message());
      return CheckUnchanged(before);
    }
    const std::string after = Dump(story);
    const int32_t steps = history.CurrentIndex() + 1 - at_;
    if (steps == 0) {
      // Text inserted right after the previous insertion joins its undo step, as typing does.
      if (after != before) {
        if (at_ == 0) return "the edit changed the model without an undo step";
        history_[static_cast<size_t>(at_)] = after;
        history_.resize(static_cast<size_t>(at_) + 1);
      }
      return Check();
    }
    // A write of values the text already has may still make its (empty) undo step.
    if (steps != 1) return "the edit was not one undo step";
    history_.resize(static_cast<size_t>(at_) + 1);
    history_.push_back(after);
    ++at_;
    return Check();
  }

  const std::string& LastStep() const { return last_; }

 private:
  // Two draws among one call's arguments or one operator's operands come in no set order: the
  // first is named before the call, so that a seed walks alike in every build.
  int32_t Pick(int32_t bound) {
    return static_cast<int32_t>(choose_(static_cast<uint32_t>(bound)));
  }
  int32_t Length() const { return static_cast<int32_t>(reference_.size()); }
  // Mostly inside the story, sometimes before it or past its end.
  int32_t AnyPosition() { return Pick(Length() + 5) - 2; }
  std::u16string AnyText() {
    static const std::u16string kLetters = u"xy z\nab";
    std::u16string text;
    for (int32_t n = Pick(5); n > 0; --n) text.push_back(kLetters[static_cast<size_t>(Pick(7))]);
    return text;
  }
  static int32_t Clamp(int32_t position, int32_t length) { return std::clamp(position, 0, length); }

  // False when the edit must change nothing.
  bool Edit() {
    IRichEditDocument& api = doc_.Api();
    std::ostringstream what;
    const int32_t kind = Pick(26);
    const int32_t position = AnyPosition();
    const int32_t length = Pick(8) - 3;
    const std::u16string text = AnyText();
    what << "op " << kind << " at " << position << " length " << length << " text '"
         << Utf16ToUtf8(text) << "'";
    last_ = what.str();
    const int32_t at = Clamp(position, Length());
    const auto span = [&] {
      const int32_t a = Clamp(std::min(position, position + length), Length());
      const int32_t b = Clamp(std::max(position, position + length), Length());
      return std::pair{a, b};
    };
    switch (kind) {
      case 0:
        api.InsertText(api.CreatePosition(position), text);
        reference_.insert(static_cast<size_t>(at), AsStory(text));
        return !text.empty();
      case 1:
        api.AppendText(text);
        reference_ += AsStory(text);
        return !text.empty();
      case 2: {
        std::u16string line = text;
        std::replace(line.begin(), line.end(), u'\n', u'-');
        api.InsertSingleLineText(api.CreatePosition(position), line);
        reference_.insert(static_cast<size_t>(at), line);
        return !line.empty();
      }
      case 3: {
        if (position < 0 || position + length < 0) {
          api.Delete(api.CreateRange(position, length));  // must raise or clamp
          reference_ = doc_.Text();
          return true;
        }
        api.Delete(api.CreateRange(position, length));
        const auto [a, b] = span();
        reference_.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
        return b > a;
      }
      case 4: {
        if (position < 0 || position + length < 0) {
          api.Replace(api.CreateRange(position, length), text);
          reference_ = doc_.Text();
          return true;
        }
        api.Replace(api.CreateRange(position, length), text);
        const auto [a, b] = span();
        reference_.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), AsStory(text));
        return b > a || !text.empty();
      }
      case 5:
        api.InsertParagraph(api.CreatePosition(position));
        reference_.insert(static_cast<size_t>(at), 1, u'\r');
        return true;
      case 6:
        api.AppendParagraph();
        reference_ += u'\r';
        return true;
      case 7:
        api.InsertRtfText(api.CreatePosition(position), u"{\\rtf1\\ansi {\\b B}{\\i I}}");
        reference_.insert(static_cast<size_t>(at), u"BI");
        return true;
      case 8: {
        const DocumentRangePtr range = source_.Api().CreateRange(Pick(8), length);
        api.InsertDocumentContent(api.CreatePosition(position), range);
        reference_ = doc_.Text();  // what a copied paragraph brings is the copier's to decide
        return true;
      }
      case 9: {
        auto props = api.BeginUpdateCharacters(position, length);
        try {
          if (Pick(2) == 0)
            props->SetBold(Pick(3) == 0 ? std::nullopt : std::optional<bool>(Pick(2) == 0));
          else
            props->SetFontSize(static_cast<float>(Pick(40)) / 2.0f);  // 0 is refused
        } catch (const Exception& e) {
          // Refused before anything was written; the bracket is closed as a caller would.
          last_ += " (refused: " + Utf16ToUtf8(e.Message()) + ")";
        }
        api.EndUpdateCharacters(props);
        return true;
      }
      case 10: {
        auto props = api.BeginUpdateParagraphs(api.CreateRange(position, length));
        props->SetAlignment(static_cast<ParagraphAlignment>(Pick(4)));
        props->SetLeftIndent(static_cast<float>(Pick(3)));
        api.EndUpdateParagraphs(props);
        return true;
      }
      case 11: {
        // Hyperlinks made over a range that may leave the story, changed and removed.
        const auto hyperlinks = api.Hyperlinks();
        const int32_t index = Pick(hyperlinks->Count() + 1);
        switch (Pick(4)) {
          case 0:
            hyperlinks->CreateHyperlink(api.CreatePosition(position), length);  // may raise
            break;
          case 1:
            hyperlinks->GetItem(index)->SetNavigateUri(Pick(2) == 0 ? u"http://a.example/"
                                                                    : u"https://b.example/x");
            break;
          case 2:
            hyperlinks->GetItem(index)->SetVisited(Pick(2) == 0);
            break;
          default:
            hyperlinks->RemoveHyperlink(hyperlinks->GetItem(index));  // the text stays
            break;
        }
        reference_ = doc_.Text();
        return true;
      }
      case 12: {
        // A paragraph object's writes, from an index that may lie outside the story.
        const auto paragraphs = api.Paragraphs();
        const int32_t index = Pick(paragraphs->Count() + 2) - 1;
        const ParagraphPtr paragraph = paragraphs->GetItem(index);  // may raise
        if (Pick(2) == 0)
          paragraph->SetAlignment(static_cast<ParagraphAlignment>(Pick(4)));
        else
          paragraph->SetLeftIndent(static_cast<float>(Pick(3)) / 2.0f);
        return true;
      }
      case 13: {
        const auto options = Pick(2) == 0 ? RichEditInsertOptions::KeepSourceFormatting
                                          : RichEditInsertOptions::MatchDestinationFormatting;
        api.Paragraphs()->Insert(api.CreatePosition(position), options);
        reference_.insert(static_cast<size_t>(at), 1, u'\r');
        return true;
      }
      case 14: {
        // Lists 0 .. 2 exist, a fourth does not; levels past 8 are refused.
        const int32_t list = Pick(4);
        api.Paragraphs()->AddParagraphsToList(api.CreateRange(position, length), list,
                                              Pick(11) - 1);
        return true;
      }
      case 15:
        api.Paragraphs()->RemoveNumberingFromParagraphs(api.CreateRange(position, length));
        return true;
      case 16: {
        const auto sections = api.Sections();
        const SectionPtr section = sections->GetItem(Pick(sections->Count() + 1));  // may raise
        if (Pick(2) == 0)
          section->Page()->SetLandscape(Pick(2) == 0);
        else
          section->Margins()->SetLeft(static_cast<float>(Pick(3)));
        return true;
      }
      case 17: {
        // Names that clash with each other (some only after trimming) or differ in case.
        static const std::u16string kNames[] = {u"one", u" one ", u"One", u"two"};
        api.Bookmarks()->CreateBookmark(api.CreateRange(position, length),
                                        kNames[static_cast<size_t>(Pick(4))]);
        return true;
      }
      case 18: {
        const auto bookmarks = api.Bookmarks();
        const BookmarkPtr bookmark = bookmarks->GetItem(Pick(bookmarks->Count() + 1));  // may raise
        bookmarks->RemoveBookmark(bookmark);
        return true;
      }
      case 19: {
        // A shape's writes, or its deletion with its anchor; none at an index past the count.
        const auto shapes = api.Shapes();
        const ShapePtr shape = shapes->GetItem(Pick(shapes->Count() + 1));
        if (!shape) return false;
        switch (Pick(5)) {
          case 0:
            shape->SetName(Pick(2) == 0 ? u"one" : u"two");
            break;
          case 1:
            shape->SetSize({static_cast<float>(Pick(3)), static_cast<float>(Pick(3))});
            break;
          case 2:
            shape->SetTextWrapping(static_cast<RichEditTextWrappingType>(Pick(6)));
            break;
          case 3:
            shape->SetRotationAngle(static_cast<float>(Pick(4) * 45));
            break;
          default:
            api.Delete(shape->Range());
            break;
        }
        reference_ = doc_.Text();
        return true;
      }
      case 20: {
        static const std::u16string kCodes[] = {u"= 1 + 2", u"PAGE", u"DATE \\@ \"yyyy\""};
        api.Fields()->CreateField(api.CreatePosition(position),
                                  kCodes[static_cast<size_t>(Pick(3))]);
        reference_ = doc_.Text();
        return true;
      }
      case 21: {
        const auto fields = api.Fields();
        const int32_t index = Pick(fields->Count() + 2) - 1;
        switch (Pick(4)) {
          case 0:
            fields->Update();
            break;
          case 1:
            fields->GetItem(index)->Update();  // may raise
            break;
          case 2:
            fields->GetItem(index)->SetLocked(Pick(2) == 0);
            break;
          default:
            fields->GetItem(index)->SetShowCodes(Pick(2) == 0);
            break;
        }
        reference_ = doc_.Text();
        return true;
      }
      case 22: {
        // Counts below 1 are refused before anything changes.
        const int32_t rows = Pick(3);
        api.Tables()->Add(api.CreatePosition(position), rows, Pick(3) + 1);
        reference_ = doc_.Text();
        return true;
      }
      case 23: {
        const auto tables = api.Tables();
        const TablePtr table = tables->GetItem(Pick(tables->Count() + 1));  // may raise
        const auto rows = table->Rows();
        const int32_t picked_row = Pick(rows->Count() + 1);
        const int32_t row = picked_row - (Pick(4) == 0 ? 1 : 0);
        switch (Pick(13)) {
          case 0:
            rows->Append();
            break;
          case 6:
            if (Pick(2) == 0)
              rows->InsertBefore(row);  // nothing outside the rows
            else
              rows->InsertAfter(row);
            break;
          case 7:
            rows->GetItem(row)->Cells()->Delete(Pick(3) - 1);  // may raise; nothing outside
            break;
          case 8: {
            // A border side shown from the style, given one value of its own.
            const auto border = table->Cell(row, Pick(2))->Borders()->Left();  // may raise
            if (Pick(2) == 0)
              border->SetLineStyle(static_cast<BorderLineStyle>(Pick(3)));
            else
              border->SetLineThickness(static_cast<float>(Pick(4)) / 2.0f);
            break;
          }
          case 9:
            table->Borders()->Top()->SetLineColor(0xFF000000U + static_cast<uint32_t>(Pick(255)));
            break;
          case 10:
            table->Cell(row, 0)->SetVerticalAlignment(  // may raise
                static_cast<RichEditTableCellVerticalAlignment>(Pick(3)));
            break;
          case 11: {
            const auto styles = api.TableStyles();
            table->SetStyle(Pick(3) == 0 ? nullptr : styles->GetItem(Pick(styles->Count())));
            break;
          }
          case 12:
            tables->Delete(Pick(tables->Count() + 1));  // nothing outside the tables
            break;
          case 1:
            rows->Delete(row);  // nothing outside the rows
            break;
          case 2:
            rows->GetItem(row)->Cells()->Append();  // may raise
            break;
          case 3: {
            const int32_t split_rows = Pick(3);
            table->Cell(row, 0)->Split(split_rows, Pick(3));  // counts below 1 are refused
            break;
          }
          case 4:
            table->SetTableBackgroundColor(0xFF000000U + static_cast<uint32_t>(Pick(255)));
            break;
          default:
            table->MergeCells(table->Cell(0, 0), table->Cell(row, 1));  // may raise
            break;
        }
        reference_ = doc_.Text();
        return true;
      }
      case 24: {
        api.Shapes()->InsertTextBox(api.CreatePosition(position));
        reference_ = doc_.Text();
        return true;
      }
      default:
        api.ReplaceAll(u"xy", u"yx", {});  // the story does not grow
        reference_ = doc_.Text();
        return true;
    }
  }

  // Text typed at a field's marks or a table's edges lands where the model puts it, and an
  // anchor takes a position that the plain text does not show: once the story has any of them,
  // the plain text is followed, not predicted; the dumps along the history still check every step.
  bool Structured() {
    const StoryTables* tables = FindStoryTables(doc_.Story());
    return doc_.Story().Fields().Count() > 0 || (tables && tables->Tables().Count() > 0) ||
           doc_.Api().Shapes()->Count() > 0;
  }

  std::string Check() {
    if (structured_ || Structured()) reference_ = doc_.Text();
    if (doc_.Text() != reference_)
      return "text '" + Utf16ToUtf8(doc_.Text()) + "', expected '" + Utf16ToUtf8(reference_) + "'";
    if (doc_.Model().IsUpdateLocked()) return "a model update was left open";
    try {
      doc_.Story().CheckInvariants();
    } catch (const Exception& e) {
      return "invariants: " + Utf16ToUtf8(e.Message());
    }
    return {};
  }

  std::string CheckUnchanged(const std::string& before) {
    const std::string now = Dump(doc_.Story());
    if (now != before) return "a refused or empty call changed the model:\n" + before + "\n" + now;
    // An empty undo step is harmless; it is followed like any other.
    const int32_t steps = doc_.Model().History().CurrentIndex() + 1 - at_;
    if (steps > 1) return "a refused or empty call made several undo steps";
    if (steps == 1) {
      history_.resize(static_cast<size_t>(at_) + 1);
      history_.push_back(now);
      ++at_;
    }
    reference_ = doc_.Text();
    return Check();
  }

  std::string Expect(const std::string& expected, const char* what) {
    const std::string now = Dump(doc_.Story());
    if (now != expected) return std::string(what) + " gave\n" + now + "\nexpected\n" + expected;
    return Check();
  }

  Choose choose_;
  ApiDocument doc_;
  ApiDocument source_;
  std::u16string reference_;
  // The dumps along the history: at_ is the one the model is at now.
  std::vector<std::string> history_;
  int32_t at_ = 0;
  std::string last_;
  bool structured_ = false;
};

ApiWalk::ApiWalk(Choose choose) : impl_(std::make_unique<Impl>(std::move(choose))) {}
ApiWalk::~ApiWalk() = default;
std::string ApiWalk::Step() { return impl_->Step(); }
const std::string& ApiWalk::LastStep() const { return impl_->LastStep(); }

}  // namespace qw::testing
