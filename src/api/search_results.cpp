/*
 * Runs repeated find and replace over a range of one story, by plain text in either direction or
 * by regular expression, while the story may be edited between calls. The results work on plain
 * log positions but pin them as document positions that follow edits. A FindNext or Replace first
 * checks the story's generation, then reads the pinned places back with Follow, does its work on
 * the numbers and pins the new ones with Keep. Regex matches and their groups pin their own
 * places, so they can still be turned into ranges after other text has changed.
 */
#include "api/search_results.h"

#include <algorithm>
#include <vector>

#include "api/native_sub_document.h"
#include "model/document/piece_table.h"
#include "model/search/regex_search.h"
#include "model/search/text_search.h"

namespace qw {
namespace {

// The log position `count` visible characters after `log_position`; one further than the story's
// end when the visible text ends first.
int32_t VisibleCharactersAfter(PieceTable& piece_table, const DocumentModelPosition& from,
                               int32_t count) {
  const BufferedDocumentCharacterIteratorForward steps(from);
  // Running out of visible text arrives as an exception and is turned into a position here: in a
  // story that ends at 40 the answer is 41.
  try {
    return steps.GetForwardPosition(from, count).LogPosition();
  } catch (const RichEditException&) {
    return DocumentModelPosition::FromDocumentEnd(&piece_table).LogPosition() + 1;
  }
}

// --- the story ---

int32_t DocumentEnd(const NativeSubDocument& document) {
  return DocumentModelPosition::FromDocumentEnd(&document.PieceTable()).LogPosition();
}

// The sub-document's replacement keeps the final paragraph mark; the change of the story's end.
int32_t ReplaceSpan(NativeSubDocument& document, const LogSpan& span, std::u16string_view text) {
  return document.Replace(document.CreateRange(span.start, span.length), text);
}

// No span gives a null range, which is how CurrentResult reports that there is no result.
DocumentRangePtr RangeOf(NativeSubDocument& document, const std::optional<LogSpan>& span) {
  return span ? document.CreateRange(span->start, span->length) : nullptr;
}

}  // namespace

// Takes shared ownership, so the sub-document must already be held by a shared_ptr. The generation
// is noted once, here, and later calls are compared with it.
SearchedStory::SearchedStory(NativeSubDocument& document)
    : document_(document.shared_from_this()), generation_(document.Generation()) {}

// FindNext and Replace call this before anything else and then go through Document(), so the
// generation check has to stay their first step.
NativeSubDocument& SearchedStory::Checked() const {
  document_->CheckGeneration(generation_);
  return *document_;
}

// The same question as a plain bool, for NativeGroup, which can still be built when the story has
// gone.
bool SearchedStory::IsCurrent() const {
  return document_->IsValid() && document_->Generation() == generation_;
}

LogSpan SpanOf(const IRichEditDocumentRange& range) {
  // A range may have its Start behind its End: with 12 and 5 the span starts at 5.
  const int32_t start = std::min(range.Start()->ToInt(), range.End()->ToInt());
  return {start, range.Length()};
}

// --- followed positions ---

void FollowedPosition::Keep(NativeSubDocument& document, std::optional<int32_t> log_position) {
  position_ = log_position ? document.CreatePositionCore(*log_position) : nullptr;
}

// Leaves a pin alone while it still stands at the wanted place and makes a new one otherwise.
// IsCurrent is asked before ToInt, so a position that is no longer current is replaced without
// being read. No log position drops the pin.
void FollowedPosition::Hold(NativeSubDocument& document, std::optional<int32_t> log_position) {
  if (position_ && log_position && position_->IsCurrent() && position_->ToInt() == *log_position)
    return;
  Keep(document, log_position);
}

// Nothing pinned gives nullopt; the Follow methods then leave their own number as it was.
std::optional<int32_t> FollowedPosition::Followed() const {
  if (!position_) return std::nullopt;
  return position_->ToInt();
}

// The two ends are pinned separately, so an edit between them changes the length: with three
// characters inserted at 12, a span from 10 to 15 reads back as 10 to 18.
void FollowedSpan::Keep(NativeSubDocument& document, const std::optional<LogSpan>& span) {
  start_.Keep(document, span ? std::optional(span->start) : std::nullopt);
  end_.Keep(document, span ? std::optional(span->End()) : std::nullopt);
}

void FollowedSpan::Hold(NativeSubDocument& document, const std::optional<LogSpan>& span) {
  start_.Hold(document, span ? std::optional(span->start) : std::nullopt);
  end_.Hold(document, span ? std::optional(span->End()) : std::nullopt);
}

void FollowedSpan::Clear() {
  start_.Clear();
  end_.Clear();
}

std::optional<LogSpan> FollowedSpan::Followed() const {
  const std::optional<int32_t> start = start_.Followed();
  const std::optional<int32_t> end = end_.Followed();
  if (!start || !end) return std::nullopt;
  // Text taken out around one end takes it to where the text was, never past the other.
  return LogSpan{*start, std::max(0, *end - *start)};
}

// --- plain text ---

NativeSearchResultBase::NativeSearchResultBase(NativeSubDocument& document,
                                               std::u16string find_text,
                                               RichEditSearchOptions options, LogSpan range)
    : story_(document), find_text_(std::move(find_text)), options_(options), range_(range) {}

NativeSearchResultBase::~NativeSearchResultBase() = default;

std::shared_ptr<NativeSearchResultBase> NativeSearchResultBase::CreateNativeSearchResultForward(
    NativeSubDocument& document, std::u16string find_text, RichEditSearchOptions options,
    const IRichEditDocumentRange& range) {
  std::shared_ptr<NativeSearchResultBase> result = std::make_shared<NativeSearchResultForward>(
      document, std::move(find_text), options, SpanOf(range));
  // CreateTextSearch is virtual and would not reach the derived class from the base constructor,
  // so the strategy is made once the object is complete. Reset then opens the bounds, and Keep
  // pins the range, so that edits made before the first FindNext are followed.
  result->text_search_ = result->CreateTextSearch();
  result->Reset();
  result->Keep(true);
  return result;
}

std::shared_ptr<NativeSearchResultBase> NativeSearchResultBase::CreateNativeSearchResultBackward(
    NativeSubDocument& document, std::u16string find_text, RichEditSearchOptions options,
    const IRichEditDocumentRange& range) {
  std::shared_ptr<NativeSearchResultBase> result = std::make_shared<NativeSearchResultBackward>(
      document, std::move(find_text), options, SpanOf(range));
  // Same order as in the forward factory. Reset leaves the end at INT32_MAX, so the first backward
  // search starts from the end of the range.
  result->text_search_ = result->CreateTextSearch();
  result->Reset();
  result->Keep(true);
  return result;
}

DocumentRangePtr NativeSearchResultBase::CurrentResult() const {
  NativeSubDocument& document = story_.Checked();
  // current_result_ only tells whether there is a result; the place comes from the pins, since
  // edits made after the last call have not reached the number.
  return RangeOf(document, current_result_ ? followed_result_.Followed() : std::nullopt);
}

void NativeSearchResultBase::Reset() {
  // Nothing here reaches the story, which may be gone by now: the range stays as it was kept.
  current_result_.reset();
  // These two values are wide open bounds, which UpdateBoundsFromRange narrows to the range at the
  // next search.
  start_position_ = 0;
  end_position_ = INT32_MAX;
  followed_result_.Clear();
  followed_start_.Clear();
  followed_end_.Clear();
}

// Moves the numbers to where edits have carried their pins. A number without a pin stays, so the
// open bounds set by Reset survive this.
void NativeSearchResultBase::Follow() {
  if (const std::optional<LogSpan> range = followed_range_.Followed()) range_ = *range;
  if (current_result_) current_result_ = followed_result_.Followed();
  if (const std::optional<int32_t> start = followed_start_.Followed()) start_position_ = *start;
  if (const std::optional<int32_t> end = followed_end_.Followed()) end_position_ = *end;
}

// The counterpart of Follow: pins the numbers as they now stand. With new_result the result gets
// fresh pins even when its numbers are unchanged, because the old ones may belong to an earlier
// match or to text just replaced.
void NativeSearchResultBase::Keep(bool new_result) {
  NativeSubDocument& document = story_.Document();
  followed_range_.Hold(document, range_);
  if (new_result) {
    followed_result_.Keep(document, current_result_);
  } else {
    followed_result_.Hold(document, current_result_);
  }
  followed_start_.Hold(document, start_position_);
  // INT32_MAX is no place in the story, so it is left unpinned and Follow does not touch it.
  followed_end_.Hold(document,
                     end_position_ == INT32_MAX ? std::nullopt : std::optional(end_position_));
}

LogSpan NativeSearchResultBase::CreateResultRange(const RunInfo& match) const {
  const int32_t start = match.Start().LogPosition();
  return {start, match.End().LogPosition() - start};
}

bool NativeSearchResultBase::FindNext() {
  story_.Checked();
  // A call that fails leaves the positions kept before, which still follow the story.
  Follow();
  // The lambda brings the three ways out to the one Keep below. When nothing is found,
  // current_result_ is still the previous match, and a later Replace acts on that.
  const bool found = [this] {
    UpdateBoundsFromRange();
    // Equal bounds are still passed to the search; only crossed ones end it here.
    if (end_position_ < start_position_) return false;
    const std::unique_ptr<SearchResult> result =
        text_search_->Match(find_text_, options_, start_position_, end_position_);
    if (!result->Success()) return false;
    current_result_ = CreateResultRange(*result->Value());
    UpdateBoundsAfterMatch();
    return true;
  }();
  Keep(found);
  return found;
}

void NativeSearchResultBase::Replace(std::u16string_view text) {
  story_.Checked();
  Follow();
  // Without a result, or with an empty one, the call does nothing and raises nothing.
  if (!current_result_ || current_result_->length == 0) return;
  // Replacing 3 characters by 5 gives a delta of 2, so a range of length 30 becomes 32 and later
  // searches still reach its old last character.
  const int32_t delta = ReplaceSpan(story_.Document(), *current_result_, text);
  range_.length += delta;  // the replacement lies inside the range searched
  UpdateBoundsAfterReplace(delta);
  // The replacement becomes the current result, so a second Replace overwrites it. After an empty
  // replacement the length is 0 and a second Replace returns early.
  current_result_ = LogSpan{current_result_->start, static_cast<int32_t>(text.size())};
  Keep(true);
}

NativeSearchResultForward::NativeSearchResultForward(NativeSubDocument& document,
                                                     std::u16string find_text,
                                                     RichEditSearchOptions options, LogSpan range)
    : NativeSearchResultBase(document, std::move(find_text), options, range) {}

std::unique_ptr<SearchStrategy> NativeSearchResultForward::CreateTextSearch() const {
  return std::make_unique<TextSearchByStringForwardStrategy>(story_.Document().PieceTable());
}

void NativeSearchResultForward::UpdateBoundsAfterMatch() {
  // One past the match's start, not its end, so overlapping matches are found: after a match at 10
  // of length 3 the next search starts at 11.
  start_position_ = current_result_->start + 1;
}

// The start is the cursor here and the end is worked out anew each time. After Reset, a range from
// 20 to 50 in a story ending at 45 gives the bounds 20 and 45.
void NativeSearchResultForward::UpdateBoundsFromRange() {
  start_position_ = std::max(start_position_, range_.start);
  end_position_ = std::min(range_.End(), DocumentEnd(story_.Document()));
}

NativeSearchResultBackward::NativeSearchResultBackward(NativeSubDocument& document,
                                                       std::u16string find_text,
                                                       RichEditSearchOptions options, LogSpan range)
    : NativeSearchResultBase(document, std::move(find_text), options, range) {}

std::unique_ptr<SearchStrategy> NativeSearchResultBackward::CreateTextSearch() const {
  return std::make_unique<TextSearchByStringBackwardStrategy>(story_.Document().PieceTable());
}

void NativeSearchResultBackward::UpdateBoundsAfterMatch() {
  // Mirrors the forward step: after a match from 10 to 13 the next search ends at 12, so a match
  // overlapping this one can still be found.
  end_position_ = current_result_->End() - 1;
}

void NativeSearchResultBackward::UpdateBoundsAfterReplace(int32_t /*delta*/) {
  // Puts the replacement outside the next search, so its text is not matched again. The delta is
  // not needed, as text before the replacement does not move.
  end_position_ = current_result_->start;
}

// Going backward the end is the cursor, so its old value takes part in the minimum, while the
// start is simply that of the range.
void NativeSearchResultBackward::UpdateBoundsFromRange() {
  start_position_ = range_.start;
  end_position_ = std::min({end_position_, range_.End(), DocumentEnd(story_.Document())});
}

// --- regular expressions ---

std::shared_ptr<NativeMatch> NativeRegexSearch::FindFirst(const LogSpan& range) const {
  // FindNext passes a zero or negative length once its start has reached or passed the range's
  // end; no search is made then, not even for an empty match.
  if (range.length <= 0) return nullptr;
  PieceTable& piece_table = document_.PieceTable();
  BufferedRegexSearchForward searcher(piece_table, regex_, max_guaranteed_search_result_length_);
  std::unique_ptr<BufferedRegexSearchResult> found;
  try {
    found = searcher.Match(range.start, std::min(range.End(), DocumentEnd(document_)));
  } catch (const RegexError&) {
    ThrowIncorrectPattern();
  }
  if (!found) return nullptr;
  // The match's indexes count from this offset, so NativeMatch needs both to find places in the
  // story.
  return std::make_shared<NativeMatch>(document_, found->Match(), found->Offset());
}

NativeMatch::NativeMatch(NativeSubDocument& document, RegexMatch match,
                         const DocumentModelPosition& offset)
    : story_(document), match_(std::move(match)), offset_(offset) {
  PieceTable& piece_table = document.PieceTable();
  // Turns an index and length in visible characters into log positions, which count hidden text
  // too. With the offset at 100 and hidden text from 105 to 109, index 4 and length 3 start at
  // 104, have their last character at 111 and give a length of 8.
  const auto span = [&](int32_t index, int32_t length) {
    const int32_t start = VisibleCharactersAfter(piece_table, offset_, index);
    // An empty span has no last character; the steps below would count to index - 1.
    if (length == 0) return LogSpan{start, 0};
    // The end is where the last character ends, not where the next visible one starts.
    const int32_t last = VisibleCharactersAfter(piece_table, offset_, index + length - 1);
    return LogSpan{start, last + 1 - start};
  };
  const LogSpan whole = span(match_.Index(), match_.Length());
  span_.Keep(document, whole);
  // The groups' places are taken now, while the text is still the text that was matched, and
  // then follow the edits.
  const size_t count = match_.GroupCount();
  group_ranges_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const RegexGroup& group = match_.Group(i);
    // A group that took no part in the match gets an empty span at the match's start, which keeps
    // the group numbers in line with those of match_.
    group_ranges_[i].Keep(
        document, group.success ? span(group.index, group.length) : LogSpan{whole.start, 0});
  }
}

LogSpan NativeMatch::Span() const { return span_.Followed().value_or(LogSpan{}); }

DocumentRangePtr NativeMatch::Range() const { return RangeOf(story_.Checked(), Span()); }

// seen_ holds the place at creation, and Span falls back on it when nothing could be pinned.
NativeGroup::NativeGroup(const SearchedStory& story, LogSpan range, RegexGroup group)
    : story_(story), seen_(range), group_(std::move(group)) {
  // A story that has gone is not read: its positions could not follow anything.
  if (story_.IsCurrent()) range_.Keep(story_.Document(), range);
}

LogSpan NativeGroup::Span() const { return range_.Followed().value_or(seen_); }

DocumentRangePtr NativeGroup::Range() const { return RangeOf(story_.Checked(), Span()); }

std::shared_ptr<IRichEditRegexSearchGroupCollection> NativeMatch::Groups() const {
  // Needs the match to be owned by a shared_ptr, as the one from FindFirst is.
  return std::make_shared<NativeGroupCollection>(shared_from_this());
}

std::u16string NativeMatch::Result(std::u16string_view replacement) const {
  // Expands from the stored match alone, so edits made to the story since do not change the
  // result.
  return ExpandReplacement(match_, replacement);
}

// An index outside the groups gives null instead of an error. Each call builds a new NativeGroup,
// which starts from where edits have carried the group by now.
std::shared_ptr<NativeGroup> NativeMatch::CreateGroup(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(group_ranges_.size())) return nullptr;
  const auto at = static_cast<size_t>(index);
  return std::make_shared<NativeGroup>(story_, group_ranges_[at].Followed().value_or(LogSpan{}),
                                       match_.Group(at));
}

std::shared_ptr<IRichEditRegexSearchGroup> NativeGroupCollection::GetItem(int32_t index) const {
  return match_->CreateGroup(index);
}

// The constructor of NativeMatch sizes group_ranges_ by this same count, so GetItem has a group
// for 0 up to Count() - 1.
int32_t NativeGroupCollection::Count() const {
  return static_cast<int32_t>(match_->PlatformMatch().GroupCount());
}

// next_start_ is initialized from range_, so range_ has to be declared before it in the class:
// members are initialized in declaration order.
NativeRegexSearchResult::NativeRegexSearchResult(NativeSubDocument& document,
                                                 std::shared_ptr<const Regex> regex,
                                                 const IRichEditDocumentRange& range,
                                                 int32_t max_guaranteed_search_result_length)
    : regex_search_(std::make_unique<NativeRegexSearch>(document, std::move(regex),
                                                        max_guaranteed_search_result_length)),
      story_(document),
      range_(SpanOf(range)),
      max_guaranteed_search_result_length_(max_guaranteed_search_result_length),
      next_start_(range_.start) {
  Keep(true);
}

DocumentRangePtr NativeRegexSearchResult::CurrentResult() const {
  NativeSubDocument& document = story_.Checked();
  return RangeOf(document, current_ ? followed_current_.Followed() : std::nullopt);
}

void NativeRegexSearchResult::Reset() {
  // Back to the range's start as it was kept; nothing here reaches the story.
  if (const std::optional<LogSpan> range = followed_range_.Followed()) range_ = *range;
  match_.reset();
  current_.reset();
  next_start_ = range_.start;
  followed_current_.Clear();
  followed_next_start_.Clear();
}

void NativeRegexSearchResult::Follow() {
  if (const std::optional<LogSpan> range = followed_range_.Followed()) range_ = *range;
  if (current_) current_ = followed_current_.Followed();
  if (const std::optional<int32_t> next = followed_next_start_.Followed()) next_start_ = *next;
}

void NativeRegexSearchResult::Keep(bool new_current) {
  NativeSubDocument& document = story_.Document();
  followed_range_.Hold(document, range_);
  if (new_current) {
    followed_current_.Keep(document, current_);
  } else {
    followed_current_.Hold(document, current_);
  }
  followed_next_start_.Hold(document, next_start_);
}

bool NativeRegexSearchResult::FindNext() {
  story_.Checked();
  Follow();
  // After Reset next_start_ has no pin and can fall behind: if 5 characters are then inserted
  // before a range starting at 20, the range starts at 25 while next_start_ is still 20.
  const int32_t from = std::max(next_start_, range_.start);
  std::shared_ptr<NativeMatch> found = regex_search_->FindFirst({from, range_.End() - from});
  // Nothing has been changed or pinned anew at this point, so the previous match stays current and
  // can still be replaced.
  if (!found) return false;
  match_ = std::move(found);
  current_ = match_->Span();
  // Past the match; past one more visible character after an empty one, so that find-all ends.
  next_start_ = match_->Length() > 0
                    ? current_->End()
                    : VisibleCharactersAfter(story_.Document().PieceTable(),
                                             DocumentModelPosition::FromLogPosition(
                                                 &story_.Document().PieceTable(), current_->start),
                                             1);
  Keep(true);
  return true;
}

void NativeRegexSearchResult::Replace(std::u16string_view replacement) {
  story_.Checked();
  Follow();
  // Unlike the plain text Replace, an empty match is accepted here, and the replacement is
  // inserted at its place.
  if (!match_ || !current_) return;
  const std::u16string text = match_->Result(replacement);
  const int32_t delta = ReplaceSpan(story_.Document(), *current_, text);
  range_.length += delta;
  const auto length = static_cast<int32_t>(text.size());
  // After the text the replacement occupies; after an empty match one visible position further,
  // or the same empty match would stand right after the replacement again.
  next_start_ = current_->start + length;
  // Tests the length of the matched text, so current_ may only take the replacement's length after
  // this. A match at 10 of length 3 replaced by 5 characters puts next_start_ at 15; an empty
  // match there goes one visible character beyond 15.
  if (current_->length == 0) {
    PieceTable& piece_table = story_.Document().PieceTable();
    next_start_ = VisibleCharactersAfter(
        piece_table, DocumentModelPosition::FromLogPosition(&piece_table, next_start_), 1);
  }
  // A second Replace overwrites this text, but expands its pattern from the same match_ as before.
  current_ = LogSpan{current_->start, length};
  Keep(true);
}

}  // namespace qw
