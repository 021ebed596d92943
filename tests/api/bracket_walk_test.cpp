// Seeded random walks through the document API's update brackets: model updates, header and
// footer updates with edits of their stories, character and paragraph formatting brackets (ended
// on their own story, on another story or document, or twice), edits of the main story, content
// replaced while any of these are open, and search results, ranges and positions kept across all
// of it.
//
// After every step: the main story's text equals a plain reference, every story still standing
// holds its invariants, the model is inside an update exactly while a bracket is open (the other
// document likewise), a search's match lies inside the search's range as a live range made
// beside it sees it, and a refused call raised what it must and changed nothing. What was handed
// out before the latest content replacement is refused as no longer valid; what was handed out
// after it works, also once the update the replacement was made in has ended.
//
// CTest runs a few seeds; QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS run more (or
// replay one seed) without a rebuild, and QW_RANDOM_TRACE=1 prints every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "api/api_errors.h"
#include "api/character_properties.h"
#include "api/native_sub_document.h"
#include "api/paragraph_properties.h"
#include "api/search_results.h"
#include "api/sections.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "base/regex.h"
#include "base/utf.h"
#include "model/document/document_model.h"
#include "support/walk_environment.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing::Span;
using testing::SpanOf;

// The message of what the call raised; none when it raised nothing.
template <typename F>
std::optional<std::u16string> Try(F&& call) {
  try {
    call();
  } catch (const Exception& e) {
    return e.Message();
  }
  return std::nullopt;
}

std::u16string AsStory(std::u16string_view text) {
  std::u16string out;
  for (const char16_t c : text) out.push_back(c == u'\n' ? u'\r' : c);
  return out;
}

class BracketWalk {
 public:
  explicit BracketWalk(uint32_t seed) : engine_(seed) {
    Api().SetRtfText(kTwoSections);
    doc_.Model().History().Clear();
    reference_ = doc_.Text();
  }

  // One step; what went wrong, or empty.
  std::string Step() {
    last_.clear();
    std::string fault;
    try {
      fault = Act();
    } catch (const Exception& e) {
      return "unexpected " + Utf16ToUtf8(e.Message());
    }
    return fault.empty() ? Check() : fault;
  }

  // Every bracket still open closed, in a random order; what went wrong, or empty.
  std::string Finish() {
    while (!open_.empty()) {
      const std::string fault = EndBracket(Pick(static_cast<int32_t>(open_.size())), false);
      if (!fault.empty()) return "closing: " + fault;
    }
    return Check();
  }

  const std::string& LastStep() const { return last_; }

 private:
  static constexpr std::u16string_view kTwoSections =
      u"{\\rtf1\\ansi {\\header head\\par}{\\footer foot\\par}ab ba\\par a\\sect aab\\par}";

  enum class Kind : uint8_t { Update, Header, Footer, Characters, Paragraphs };

  struct Bracket {
    Kind kind;
    SectionPtr section;                           // a header's or footer's
    std::shared_ptr<IRichEditSubDocument> story;  // where a formatting bracket began
    std::shared_ptr<IRichEditCharacterProperties> characters;
    std::shared_ptr<IRichEditParagraphProperties> paragraphs;
    bool other = false;  // begun on the other document
    int32_t generation = 0;
    bool empty = false;  // characters over no character: the write is refused
  };

  // A header's or footer's story, with the content replacements made before it was opened.
  struct Story {
    std::shared_ptr<IRichEditSubDocument> document;
    int32_t generation = 0;
  };

  // A range and a position of the main story kept across the steps.
  struct Kept {
    DocumentRangePtr range;
    DocumentPositionPtr position;
    int32_t generation = 0;
  };

  struct Search {
    std::shared_ptr<IRichEditSearchResult> result;
    std::u16string text;
    bool regex = false;
    DocumentRangePtr range;  // a live range of its own over what the search was given
    DocumentRangePtr match;  // a live range of its own over the current match
    bool replaced = false;   // the current match was replaced
    int32_t generation = 0;
  };

  IRichEditDocument& Api() { return doc_.Api(); }
  std::shared_ptr<IRichEditSubDocument> MainStory() {
    return std::static_pointer_cast<IRichEditSubDocument>(doc_.Native().shared_from_this());
  }
  std::shared_ptr<IRichEditSubDocument> OtherStory() {
    return std::static_pointer_cast<IRichEditSubDocument>(other_.Native().shared_from_this());
  }
  // Two draws among one call's arguments or one operator's operands come in no set order: the
  // first is named before the call, so that a seed walks alike in every build.
  int32_t Pick(int32_t bound) {
    return std::uniform_int_distribution<int32_t>(0, std::max(bound, 1) - 1)(engine_);
  }
  int32_t Length() const { return static_cast<int32_t>(reference_.size()); }
  int32_t AnyPosition() { return Pick(Length() + 4) - 1; }
  std::u16string AnyText() {
    static constexpr std::u16string_view kLetters = u"aab \n";
    std::u16string text;
    for (int32_t n = Pick(4) + 1; n > 0; --n) text.push_back(kLetters[Pick(5)]);
    return text;
  }
  void Say(const std::string& what) { last_ = what; }

  std::string Act() {
    switch (Pick(18)) {
      case 0:
        Say("begin update");
        Api().BeginUpdate();
        open_.push_back({Kind::Update, nullptr, nullptr, nullptr, nullptr, false, generation_});
        return {};
      case 1:
      case 2:
        return OpenHeaderOrFooter();
      case 3:
        return EditHeaderOrFooter();
      case 4:
      case 5:
        return EditMain();
      case 6:
        return ReplaceContent();
      case 7:
        return BeginFormatting();
      case 8:
      case 9: {
        if (open_.empty()) return BeginFormatting();
        const int32_t index = Pick(static_cast<int32_t>(open_.size()));
        return EndBracket(index, Pick(4) == 0);
      }
      case 10:
        return EndAgain();
      case 11:
        return StartSearch();
      case 12:
      case 13:
        return FindNext();
      case 14:
        return ReplaceMatch();
      case 15:
        return UndoOrRedo();
      case 16:
        return KeepRange();
      default:
        return UseKept();
    }
  }

  std::string OpenHeaderOrFooter() {
    const bool footer = Pick(2) == 0;
    const auto sections = Api().Sections();
    const int32_t index = Pick(sections->Count());
    const auto type = static_cast<RichEditHeaderFooterType>(Pick(3));
    Say(std::string(footer ? "begin footer" : "begin header") + " of section " +
        std::to_string(index) + " type " + std::to_string(static_cast<int>(type)));
    const SectionPtr section = sections->GetItem(index);
    const auto story = footer ? section->BeginUpdateFooter(type) : section->BeginUpdateHeader(type);
    open_.push_back({footer ? Kind::Footer : Kind::Header, section, story, nullptr, nullptr, false,
                     generation_});
    stories_.push_back({story, generation_});
    if (stories_.size() > 6) stories_.erase(stories_.begin());
    return {};
  }

  // Stands exactly while no content replacement came after it was opened.
  std::string CheckStanding(const Story& story) const {
    const auto* native = dynamic_cast<const NativeSubDocument*>(story.document.get());
    const bool standing = native != nullptr && native->IsValid();
    if (standing == (story.generation == generation_)) return {};
    return standing ? "a story opened before the content was replaced still stands"
                    : "a story opened after the content was replaced was let go";
  }

  // A header's or footer's story, maybe one whose content has gone: an edit of that is refused.
  std::string EditHeaderOrFooter() {
    if (stories_.empty()) return OpenHeaderOrFooter();
    const Story& kept = stories_[static_cast<size_t>(Pick(static_cast<int32_t>(stories_.size())))];
    if (std::string fault = CheckStanding(kept); !fault.empty()) return fault;
    const auto& story = kept.document;
    const bool valid = kept.generation == generation_;
    const std::u16string text = AnyText();
    const int32_t kind = Pick(3);
    Say("header edit " + std::to_string(kind) + " '" + Utf16ToUtf8(text) + "'" +
        (valid ? "" : " (gone)"));
    const std::optional<std::u16string> raised = Try([&] {
      if (kind == 0) {
        story->AppendText(text);
      } else if (kind == 1) {
        story->InsertText(story->CreatePosition(Pick(story->Length() + 1)), text);
      } else {
        const int32_t start = Pick(story->Length());
        story->Delete(story->CreateRange(start, Pick(4)));
      }
    });
    if (!valid && raised != std::u16string(kNotValidMessage))
      return "an edit of a story that has gone raised " + (raised ? Utf16ToUtf8(*raised) : "none");
    if (valid && raised) return "a header edit raised " + Utf16ToUtf8(*raised);
    return {};
  }

  std::string EditMain() {
    const int32_t kind = Pick(4);
    const int32_t position = AnyPosition();
    const int32_t length = Pick(5);
    const std::u16string text = AnyText();
    Say("main edit " + std::to_string(kind) + " at " + std::to_string(position) + " length " +
        std::to_string(length) + " '" + Utf16ToUtf8(text) + "'");
    const int32_t at = std::clamp(position, 0, Length());
    const int32_t end = std::clamp(position + length, 0, Length());
    const std::optional<std::u16string> raised = Try([&] {
      switch (kind) {
        case 0:
          Api().InsertText(Api().CreatePosition(position), text);
          reference_.insert(static_cast<size_t>(at), AsStory(text));
          break;
        case 1:
          Api().AppendText(text);
          reference_ += AsStory(text);
          break;
        case 2:
          Api().Delete(Api().CreateRange(position, length));
          reference_.erase(static_cast<size_t>(at), static_cast<size_t>(std::max(0, end - at)));
          break;
        default:
          Api().Replace(Api().CreateRange(position, length), text);
          reference_.replace(static_cast<size_t>(at), static_cast<size_t>(std::max(0, end - at)),
                             AsStory(text));
          break;
      }
    });
    // Only a span that starts before the story is refused.
    if (raised && position >= 0) return "a main edit raised " + Utf16ToUtf8(*raised);
    return {};
  }

  std::string KeepRange() {
    if (kept_.size() >= 4) kept_.erase(kept_.begin());
    const int32_t start = Pick(Length() + 1);
    const int32_t length = Pick(Length() + 1 - start);
    const int32_t at = Pick(Length() + 1);
    Say("keep range " + std::to_string(start) + "+" + std::to_string(length) + " and position " +
        std::to_string(at));
    kept_.push_back({Api().CreateRange(start, length), Api().CreatePosition(at), generation_});
    return {};
  }

  // Reads, deletes or inserts at what was kept: refused when the content was replaced since.
  std::string UseKept() {
    if (kept_.empty()) return KeepRange();
    const size_t index = static_cast<size_t>(Pick(static_cast<int32_t>(kept_.size())));
    const Kept& kept = kept_[index];
    const bool stale = kept.generation != generation_;
    const Span span = SpanOf(kept.range);
    const int32_t position = kept.position->ToInt();  // the insertion moves it on
    const int32_t kind = Pick(3);
    const std::u16string text = AnyText();
    Say("use kept " + std::to_string(index) +
        (kind == 0   ? ": read "
         : kind == 1 ? ": delete "
                     : ": insert '" + Utf16ToUtf8(text) + "' at ") +
        (kind == 2 ? std::to_string(position)
                   : std::to_string(span.start) + "+" + std::to_string(span.length)) +
        (stale ? " (content replaced since)" : ""));
    std::u16string read;
    const std::optional<std::u16string> raised = Try([&] {
      if (kind == 0) {
        read = Api().GetText(kept.range);
      } else if (kind == 1) {
        Api().Delete(kept.range);
      } else {
        Api().InsertText(kept.position, text);
      }
    });
    if (stale) {
      if (raised != std::u16string(kNotValidMessage))
        return "an object kept from before the content was replaced raised " +
               (raised ? Utf16ToUtf8(*raised) : "none");
      return {};
    }
    if (raised) return "a kept object raised " + Utf16ToUtf8(*raised);
    const int32_t at = std::clamp(span.start, 0, Length());
    const int32_t end = std::clamp(span.start + span.length, at, Length());
    if (kind == 0) {
      // Within one paragraph it reads as the story holds it now (the export of a span's
      // paragraph marks has rules of its own).
      const std::u16string expected =
          reference_.substr(static_cast<size_t>(at), static_cast<size_t>(end - at));
      if (span.start + span.length <= Length() && expected.find(u'\r') == expected.npos &&
          read != expected)
        return "the kept range reads '" + Utf16ToUtf8(read) + "', expected '" +
               Utf16ToUtf8(expected) + "'";
    } else if (kind == 1) {
      reference_.erase(static_cast<size_t>(at), static_cast<size_t>(end - at));
    } else {
      const int32_t where = std::clamp(position, 0, Length());
      reference_.insert(static_cast<size_t>(where), AsStory(text));
    }
    return {};
  }

  std::string ReplaceContent() {
    const int32_t kind = Pick(3);
    Say(kind == 0 ? "set text" : kind == 1 ? "set RTF" : "new document");
    if (kind == 0)
      Api().SetText(u"ab a\nbaa");
    else if (kind == 1)
      Api().SetRtfText(kTwoSections);
    else
      Api().CreateNewDocument();
    reference_ = doc_.Text();
    ++generation_;
    return {};
  }

  // On the main story, an open header's or footer's, or the other document's.
  std::string BeginFormatting() {
    const bool paragraphs = Pick(2) == 0;
    std::shared_ptr<IRichEditSubDocument> story = MainStory();
    bool other = false;
    bool valid = true;
    const int32_t where = Pick(4);
    if (where == 0) {
      story = OtherStory();
      other = true;
    } else if (where == 1 && !stories_.empty()) {
      if (std::string fault = CheckStanding(stories_.back()); !fault.empty()) return fault;
      story = stories_.back().document;
      valid = stories_.back().generation == generation_;
    }
    const int32_t start = Pick(6);
    const int32_t length = Pick(6);
    Say(std::string(paragraphs ? "begin paragraphs" : "begin characters") +
        (other                  ? " of the other document"
         : story == MainStory() ? ""
                                : " of a header") +
        " at " + std::to_string(start) + " length " + std::to_string(length) +
        (valid ? "" : " (gone)"));
    Bracket bracket{paragraphs ? Kind::Paragraphs : Kind::Characters,
                    nullptr,
                    story,
                    nullptr,
                    nullptr,
                    other,
                    generation_};
    const std::optional<std::u16string> raised = Try([&] {
      if (paragraphs) {
        bracket.paragraphs = story->BeginUpdateParagraphs(story->CreateRange(start, length));
        bracket.paragraphs->SetAlignment(static_cast<ParagraphAlignment>(Pick(4)));
      } else {
        // Cut to the story as the begin call cuts it.
        const int32_t end_of_story = story->Length();
        const int32_t from = std::clamp(start, 0, end_of_story - 1);
        bracket.empty = std::clamp(start + length, from, end_of_story) == from;
        bracket.characters = story->BeginUpdateCharacters(start, length);
        bracket.characters->SetBold(Pick(2) == 0);
      }
    });
    if (!valid) {
      if (raised != std::u16string(kNotValidMessage))
        return "a bracket on a story that has gone raised " +
               (raised ? Utf16ToUtf8(*raised) : "none");
      return {};
    }
    // Characters over no character at the story's start are refused at once (later ones when
    // the bracket ends); a refused begin opens no update, which the checks see.
    if (raised && !bracket.empty) return "a bracket's begin raised " + Utf16ToUtf8(*raised);
    if (raised) return {};
    open_.push_back(std::move(bracket));
    return {};
  }

  // Closes the bracket; `astray` first tries a formatting bracket's end on a story it was not
  // begun on, which must be refused and leave it open.
  std::string EndBracket(int32_t index, bool astray) {
    Bracket& bracket = open_[static_cast<size_t>(index)];
    const bool formatting = bracket.kind == Kind::Characters || bracket.kind == Kind::Paragraphs;
    if (formatting && astray) {
      std::shared_ptr<IRichEditSubDocument> wrong = bracket.other ? MainStory() : OtherStory();
      if (!bracket.other && bracket.story == MainStory() && !stories_.empty() && Pick(2) == 0)
        wrong = stories_.back().document;  // another story of the same document
      const auto* native = dynamic_cast<const NativeSubDocument*>(wrong.get());
      if (native == nullptr || !native->IsValid()) return {};
      Say("end a formatting bracket astray");
      const std::u16string before = doc_.Text();
      const std::optional<std::u16string> raised = Try([&] { EndFormatting(bracket, *wrong); });
      if (raised != std::u16string(kOtherDocumentMessage))
        return "an end astray raised " + (raised ? Utf16ToUtf8(*raised) : "nothing");
      if (doc_.Text() != before) return "an end astray changed the text";
      return {};
    }
    Say("end bracket " + std::to_string(static_cast<int>(bracket.kind)) +
        (bracket.generation != generation_ ? " (content replaced since)" : ""));
    std::optional<std::u16string> raised;
    switch (bracket.kind) {
      case Kind::Update:
        raised = Try([&] { Api().EndUpdate(); });
        break;
      case Kind::Header:
        raised = Try([&] { bracket.section->EndUpdateHeader(); });
        break;
      case Kind::Footer:
        raised = Try([&] { bracket.section->EndUpdateFooter(); });
        break;
      default:
        raised = Try([&] { EndFormatting(bracket, *bracket.story); });
        break;
    }
    // A formatting bracket over content that has gone closes its update and says so.
    const bool gone = formatting && !bracket.other && bracket.generation != generation_;
    Bracket closed = std::move(bracket);
    open_.erase(open_.begin() + index);
    if (formatting) {
      ended_.push_back(closed);
      if (ended_.size() > 4) ended_.erase(ended_.begin());
    }
    if (gone) {
      if (raised != std::u16string(kNotValidMessage))
        return "an end over replaced content raised " + (raised ? Utf16ToUtf8(*raised) : "none");
      return {};
    }
    if (closed.empty && closed.kind == Kind::Characters) {
      if (raised != u"'0' is not a valid value for 'length'")
        return "an end over no character raised " + (raised ? Utf16ToUtf8(*raised) : "nothing");
      return {};
    }
    if (raised) return "an end raised " + Utf16ToUtf8(*raised);
    return {};
  }

  static void EndFormatting(const Bracket& bracket, IRichEditSubDocument& on) {
    if (bracket.kind == Kind::Characters)
      on.EndUpdateCharacters(bracket.characters);
    else
      on.EndUpdateParagraphs(bracket.paragraphs);
  }

  std::string EndAgain() {
    if (ended_.empty()) return BeginFormatting();
    const Bracket& bracket = ended_[static_cast<size_t>(Pick(static_cast<int32_t>(ended_.size())))];
    Say("end a formatting bracket again");
    const std::optional<std::u16string> raised =
        Try([&] { EndFormatting(bracket, *bracket.story); });
    if (raised != std::u16string(kBracketEndedMessage))
      return "a second end raised " + (raised ? Utf16ToUtf8(*raised) : "nothing");
    return {};
  }

  std::string StartSearch() {
    if (searches_.size() >= 3) searches_.erase(searches_.begin());
    Search search;
    search.regex = Pick(3) == 0;
    search.text = search.regex ? u"a+" : Pick(2) == 0 ? u"a" : u"ab";
    search.generation = generation_;
    const bool whole = Pick(2) == 0;
    const int32_t start = Pick(Length() + 1);
    const int32_t length = Pick(Length() + 2 - start);
    search.range = whole ? Api().Range() : Api().CreateRange(start, length);
    const auto direction =
        Pick(2) == 0 ? RichEditSearchDirection::Forward : RichEditSearchDirection::Backward;
    Say("start " + std::string(search.regex ? "regex" : "text") + " search '" +
        Utf16ToUtf8(search.text) + "'" +
        (search.regex                                    ? ""
         : direction == RichEditSearchDirection::Forward ? " forward"
                                                         : " backward") +
        (whole ? " in the story" : " in " + std::to_string(start) + "+" + std::to_string(length)));
    if (search.regex)
      search.result = Api().StartSearch(std::make_shared<Regex>(search.text), search.range);
    else
      search.result = Api().StartSearch(search.text, {}, direction, search.range);
    // Its own copy of the range: the caller's range object may be the one the search took.
    const Span span = SpanOf(search.range);
    search.range = Api().CreateRange(span.start, span.length);
    searches_.push_back(std::move(search));
    return {};
  }

  std::string FindNext() {
    if (searches_.empty()) return StartSearch();
    const size_t index = static_cast<size_t>(Pick(static_cast<int32_t>(searches_.size())));
    Search& search = searches_[index];
    Say("find next with search " + std::to_string(index) +
        (search.generation != generation_ ? " (content replaced since)" : ""));
    if (search.generation != generation_) {
      const std::optional<std::u16string> raised = Try([&] { search.result->FindNext(); });
      searches_.erase(searches_.begin() + static_cast<std::ptrdiff_t>(index));
      if (raised != std::u16string(kNotValidMessage))
        return "a search over replaced content raised " + (raised ? Utf16ToUtf8(*raised) : "none");
      return {};
    }
    if (!search.result->FindNext()) return {};
    const DocumentRangePtr current = search.result->CurrentResult();
    const Span found = SpanOf(current);
    const Span range = SpanOf(search.range);
    last_ += " found " + std::to_string(found.start) + "+" + std::to_string(found.length);
    if (found.start < range.start || found.start + found.length > range.start + range.length)
      return "the match " + std::to_string(found.start) + "+" + std::to_string(found.length) +
             " lies outside the search's range " + std::to_string(range.start) + "+" +
             std::to_string(range.length);
    const std::u16string text = Api().GetText(current);
    const bool matches = search.regex ? !text.empty() && text.find_first_not_of(u'a') == text.npos
                                      : text == search.text;
    if (!matches) return "the match reads '" + Utf16ToUtf8(text) + "'";
    search.match = Api().CreateRange(found.start, found.length);
    search.replaced = false;
    return {};
  }

  std::string ReplaceMatch() {
    if (searches_.empty()) return StartSearch();
    const size_t index = static_cast<size_t>(Pick(static_cast<int32_t>(searches_.size())));
    Search& search = searches_[index];
    if (search.generation != generation_ || !search.match) return FindNext();
    const std::u16string replacement = Pick(2) == 0 ? u"X" : u"yz";
    const Span current = SpanOf(search.result->CurrentResult());
    const Span expected = SpanOf(search.match);
    Say("replace with search " + std::to_string(index) + " at " + std::to_string(current.start) +
        "+" + std::to_string(current.length) + " by '" + Utf16ToUtf8(replacement) + "'");
    if (!(current == expected))
      return "the current match " + std::to_string(current.start) + "+" +
             std::to_string(current.length) + " did not follow the edits to " +
             std::to_string(expected.start) + "+" + std::to_string(expected.length);
    // A regular-expression match stands where the current result does, until it is replaced.
    const auto regex = std::dynamic_pointer_cast<IRichEditRegexSearchResult>(search.result);
    if (regex && !search.replaced) {
      const auto match = regex->Match();
      const Span spanned = SpanOf(match->Range());
      if (!(spanned == expected) || match->Position() != expected.start)
        return "the regular-expression match at " + std::to_string(match->Position()) + " over " +
               std::to_string(spanned.start) + "+" + std::to_string(spanned.length) +
               " did not follow the edits";
    }
    search.result->Replace(replacement);
    search.replaced = true;
    // An empty plain-text match replaces nothing; an empty regular-expression one inserts.
    if (current.length > 0 || search.regex) {
      const int32_t at = std::min(current.start, Length());
      const int32_t end = std::min(current.start + current.length, Length());
      reference_.replace(static_cast<size_t>(at), static_cast<size_t>(end - at), replacement);
      search.match = Api().CreateRange(current.start, static_cast<int32_t>(replacement.size()));
    }
    return {};
  }

  std::string UndoOrRedo() {
    DocumentHistory& history = doc_.Model().History();
    if (!open_.empty()) return EditMain();  // an open update's steps are not undone
    const bool undo = Pick(3) != 0;
    Say(undo ? "undo" : "redo");
    if (undo && history.CanUndo()) history.Undo();
    if (!undo && history.CanRedo()) history.Redo();
    reference_ = doc_.Text();
    return {};
  }

  std::string Check() {
    if (doc_.Text() != reference_)
      return "text '" + Utf16ToUtf8(doc_.Text()) + "', expected '" + Utf16ToUtf8(reference_) + "'";
    const auto on_other =
        std::count_if(open_.begin(), open_.end(), [](const Bracket& b) { return b.other; });
    const bool open_here = static_cast<size_t>(on_other) < open_.size();
    if (doc_.Model().IsUpdateLocked() != open_here)
      return open_here ? "an open bracket's update was closed" : "an update was left open";
    if (other_.Model().IsUpdateLocked() != (on_other > 0))
      return "the other document's update state is wrong";
    try {
      doc_.Story().CheckInvariants();
      other_.Story().CheckInvariants();
      for (const Story& story : stories_) {
        const auto* native = dynamic_cast<const NativeSubDocument*>(story.document.get());
        if (native != nullptr && native->IsValid()) native->PieceTable().CheckInvariants();
      }
    } catch (const Exception& e) {
      return "invariants: " + Utf16ToUtf8(e.Message());
    }
    return {};
  }

  std::mt19937 engine_;
  ApiDocument doc_;
  ApiDocument other_{u"other text"};
  std::u16string reference_;
  std::vector<Bracket> open_;
  std::vector<Bracket> ended_;  // formatting brackets closed already
  std::vector<Story> stories_;  // headers' and footers'
  std::vector<Kept> kept_;
  std::vector<Search> searches_;
  int32_t generation_ = 0;  // content replacements so far
  std::string last_;
};

TEST(DocumentApiBracketWalk, BracketsSearchesAndObjectsMadeAfterAReplacementStayConsistent) {
  const testing::WalkRange range = testing::WalkFromEnvironment(1, 16, 120);
  const uint32_t steps = range.steps;
  const uint32_t trace = range.trace;
  int failures = 0;
  for (uint32_t seed = range.first; seed < range.first + range.seeds && failures < 5; ++seed) {
    BracketWalk walk(seed);
    std::string fault;
    uint32_t step = 1;
    for (; step <= steps && fault.empty(); ++step) {
      fault = walk.Step();
      if (trace) std::cout << seed << "." << step << ": " << walk.LastStep() << "\n";
    }
    if (fault.empty()) fault = walk.Finish();
    if (fault.empty()) continue;
    ADD_FAILURE() << "seed " << seed << ", step " << step - 1 << " (" << walk.LastStep()
                  << "): " << fault;
    ++failures;
  }
}

}  // namespace
}  // namespace qw
