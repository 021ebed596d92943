#include "model/numbering/numbering_list.h"

#include <algorithm>
#include <array>
#include <climits>
#include <mutex>
#include <string>

#include "base/clock_random.h"
#include "model/formatting/document_cache.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list_styles.h"
#include "model/story/simple_document_model.h"

namespace qw {
namespace {

// The random source is shared by every document of the process; only the draw is guarded.
std::mutex& AbstractListIdLock() {
  static std::mutex lock;
  return lock;
}

constexpr uint64_t kIdentifierBound = 0x7FFFFFFF;
constexpr int32_t kFirstTemplateCode = 256;

// A value from `from` up to but excluding `to`.
int32_t RandomRange(int32_t from, uint64_t to) {
  return static_cast<int32_t>(from + CurrentRandom().NextBelow(to - from));
}

}  // namespace

std::optional<std::u16string> ExpandDisplayFormat(std::u16string_view pattern,
                                                  std::span<const std::u16string> level_texts) {
  std::u16string result;
  size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] != u'%') {
      result += pattern[i++];
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
      // A doubled percent sign stands for one.
      result += u'%';
      i += 2;
      continue;
    }
    size_t j = i + 1;
    uint64_t level = 0;
    // At most four digits: no list has that many levels, and the value cannot overflow.
    while (j < pattern.size() && j - i <= 4 && pattern[j] >= u'0' && pattern[j] <= u'9')
      level = level * 10 + (pattern[j++] - u'0');
    const bool has_digits = j > i + 1;
    if (!has_digits || pattern.substr(j, 2) != u":s" || level >= level_texts.size())
      return std::nullopt;
    result += level_texts[level];
    i = j + 2;
  }
  return result;
}

bool DisplayFormatShowsNoNumber(std::u16string_view pattern) {
  static const std::array<std::u16string, 10> kZeros = {u"0", u"0", u"0", u"0", u"0",
                                                        u"0", u"0", u"0", u"0", u"0"};
  static const std::array<std::u16string, 10> kEmpty{};
  // The same text with and without numbers: no placeholder (a "%%" is text).
  const std::optional<std::u16string> text = ExpandDisplayFormat(pattern, kZeros);
  return text && text == ExpandDisplayFormat(pattern, kEmpty);
}

void ListLevelCollection::SetItem(int32_t index, std::unique_ptr<AbstractListLevel> level) {
  std::unique_ptr<AbstractListLevel>& slot = CheckedItem(levels_, index);
  if (slot != level) slot = std::move(level);
}

void NumberingListBaseImpl::SetLevel(int32_t level_index,
                                     std::unique_ptr<AbstractListLevel> level) {
  levels_.SetItem(level_index, std::move(level));
}

void NumberingListBaseImpl::InitLevels(int32_t level_count) {
  for (int32_t i = 0; i < level_count; ++i) levels_.Add(CreateLevel(i));
}

int32_t NumberingListBaseImpl::Id() {
  if (id_ == -1) id_ = GenerateNewId();
  return id_;
}

void NumberingListBaseImpl::CopyFrom(NumberingListBaseImpl& source) {
  id_ = source.Id();
  CopyLevelsFrom(source.levels_);
}

bool NumberingListBaseImpl::EqualsLevels(const ListLevelCollection& levels) const {
  for (int32_t i = 0; i < levels.Count(); ++i) {
    const AbstractListLevel& own = Levels().GetItem(i);
    // Reference levels show another list's level: they are not compared.
    if (&own.FormattingLevel() != &own) continue;
    if (!own.FormattingLevel().Equals(levels.GetItem(i).FormattingLevel())) return false;
  }
  return true;
}

AbstractNumberingList::AbstractNumberingList(DocumentNumbering& numbering)
    : NumberingListBaseImpl(numbering) {
  InitLevels(kListLevelCount);
}

AbstractNumberingList::AbstractNumberingList(DocumentNumbering& numbering,
                                             std::vector<std::unique_ptr<ListLevel>> levels)
    : NumberingListBaseImpl(numbering) {
  if (levels.size() != static_cast<size_t>(kListLevelCount))
    ThrowArgumentExceptionForIntegerValue(u"levels", static_cast<int32_t>(levels.size()));
  for (std::unique_ptr<ListLevel>& level : levels) MutableLevels().Add(std::move(level));
}

const ListLevelCollection& AbstractNumberingList::Levels() const {
  if (!UseStyleLevels()) return OwnLevels();
  const NumberingListStyle* style = NumberingStyleReference();
  return style->NumberingList().AbstractNumberingList().OwnLevels();
}

NumberingListStyle* AbstractNumberingList::NumberingStyleReference() const {
  if (numbering_style_reference_index_ < 0) return nullptr;
  return Numbering().NumberingListStyles().GetItem(numbering_style_reference_index_);
}

NumberingListStyle* AbstractNumberingList::StyleLink() const {
  if (style_link_index_ < 0) return nullptr;
  return Numbering().NumberingListStyles().GetItem(style_link_index_);
}

std::unique_ptr<AbstractNumberingList> AbstractNumberingList::CreateNumberingList() const {
  return std::make_unique<AbstractNumberingList>(Numbering());
}

std::unique_ptr<AbstractNumberingList> AbstractNumberingList::Clone() {
  std::unique_ptr<AbstractNumberingList> copy = CreateNumberingList();
  copy->CopyFrom(*this);
  return copy;
}

std::unique_ptr<AbstractListLevel> AbstractNumberingList::CreateLevel(int32_t) const {
  return std::make_unique<ListLevel>(Numbering().DocumentModel());
}

int32_t AbstractNumberingList::GenerateNewId() {
  return Numbering().AbstractNumberingListIdProvider().GetNextId();
}

void AbstractNumberingList::CopyLevelsFrom(const ListLevelCollection& source_levels) {
  for (int32_t i = 0; i < source_levels.Count(); ++i) {
    auto level = std::make_unique<ListLevel>(Numbering().DocumentModel());
    level->CopyFrom(source_levels.GetItem(i));
    MutableLevels().SetItem(i, std::move(level));
  }
}

NumberingList::NumberingList(DocumentNumbering& numbering, int32_t abstract_numbering_list_index,
                             int32_t level_count)
    : NumberingListBaseImpl(numbering) {
  InitLevels(level_count);
  if (abstract_numbering_list_index < 0 ||
      abstract_numbering_list_index >= numbering.AbstractNumberingLists().Count())
    ThrowArgumentExceptionForIntegerValue(u"abstractNumberingListIndex",
                                          abstract_numbering_list_index);
  abstract_numbering_list_index_ = abstract_numbering_list_index;
}

qw::AbstractNumberingList& NumberingList::AbstractNumberingList() const {
  return *Numbering().AbstractNumberingLists().GetItem(abstract_numbering_list_index_);
}

NumberingType NumberingList::GetLevelType(int32_t level_index) const {
  return NumberingListHelper::IsBulletLevel(Levels().GetItem(level_index)) ? NumberingType::Bullet
                                                                           : NumberingType::Simple;
}

std::unique_ptr<NumberingList> NumberingList::Clone() {
  auto copy = std::make_unique<NumberingList>(Numbering(), abstract_numbering_list_index_);
  copy->CopyFrom(*this);
  return copy;
}

std::unique_ptr<AbstractListLevel> NumberingList::CreateLevel(int32_t level_index) const {
  return std::make_unique<NumberingListReferenceLevel>(this, level_index);
}

int32_t NumberingList::GenerateNewId() { return Numbering().NumberingListIdProvider().GetNextId(); }

void NumberingList::CopyLevelsFrom(const ListLevelCollection& source_levels) {
  for (int32_t i = 0; i < source_levels.Count(); ++i) {
    const AbstractListLevel& source = source_levels.GetItem(i);
    std::unique_ptr<AbstractListLevel> level;
    if (&source.FormattingLevel() == &source) {
      auto override_level = std::make_unique<OverrideListLevel>(Numbering().DocumentModel());
      override_level->CopyFrom(source);
      level = std::move(override_level);
    } else {
      level = CreateLevel(i);
      level->SetOverrideStart(source.OverrideStart());
      level->SetNewStart(source.NewStart());
    }
    MutableLevels().SetItem(i, std::move(level));
  }
}

bool AbstractNumberingListCollection::HasListOfType(NumberingType type) const {
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (NumberingListHelper::GetListType(*GetItem(i)) == type) return true;
  return false;
}

int32_t AbstractNumberingListCollection::GetIndexOfListOfType(NumberingType type) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (NumberingListHelper::GetListType(*GetItem(i)) == type) return i;
  ThrowArgumentExceptionForIntegerValue(u"type", static_cast<int64_t>(type));
}

int32_t AbstractNumberingListIdProvider::GetNextId() {
  for (;;) {
    int32_t id = 0;
    {
      // The generator is shared by every document; the uniqueness test concerns this one.
      std::lock_guard<std::mutex> guard(AbstractListIdLock());
      id = RandomRange(0, kIdentifierBound);
    }
    if (IsNewId(id)) return id;
  }
}

bool AbstractNumberingListIdProvider::IsNewId(int32_t id) const {
  const AbstractNumberingListCollection& lists = Numbering().AbstractNumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i)
    if (lists.GetItem(i)->GetId() == id) return false;
  return true;
}

int64_t NumberingListIdProvider::LargestId() const {
  const NumberingListCollection& lists = Numbering().NumberingLists();
  int64_t largest = INT32_MIN + 1;
  for (int32_t i = 0; i < lists.Count(); ++i)
    largest = std::max<int64_t>(largest, lists[i]->GetId());
  return largest;
}

bool NumberingListIdProvider::IsNewId(int64_t id) const { return id > LargestId(); }

int32_t NumberingListIdProvider::GetNextId() {
  const NumberingListCollection& lists = Numbering().NumberingLists();
  // 64 bits: a file may hold the largest 32-bit identifier, and one more must not wrap. Counting
  // up one by one until a value is new ends at the largest identifier plus one: go there at once.
  int64_t next = int64_t{last_id_} + 1;
  if (!IsNewId(next)) next = LargestId() + 1;
  if (next <= INT32_MAX) {
    last_id_ = static_cast<int32_t>(next);
    return last_id_;
  }
  // Nothing is left above the largest identifier: take the lowest positive one not in use.
  std::unordered_set<int32_t> used;
  for (int32_t i = 0; i < lists.Count(); ++i) used.insert(lists[i]->GetId());
  int32_t id = 1;
  while (used.contains(id)) ++id;
  last_id_ = id;
  return id;
}

bool TemplateCodeIndex::Contains(SimpleDocumentModel& document_model, int32_t code) {
  const ListLevelInfoCache& cache = document_model.Cache().ListLevelInfoCache();
  // A clear keeps the cache but drops its records.
  if (cache_ != &cache || records_seen_ > cache.Count()) {
    cache_ = &cache;
    codes_.clear();
    records_seen_ = 0;
  }
  for (; records_seen_ < cache.Count(); ++records_seen_)
    codes_.insert(cache.GetItem(records_seen_).template_code);
  return codes_.contains(code);
}

NumberingType NumberingListHelper::GetListType(const NumberingListBaseImpl& list) {
  if (list.Levels().GetItem(0).BulletLevel()) return NumberingType::Bullet;
  return IsHybridList(list) ? NumberingType::Simple : NumberingType::MultiLevel;
}

bool NumberingListHelper::IsHybridList(const NumberingListBaseImpl& list) {
  const ListLevelCollection& levels = list.Levels();
  for (int32_t i = 0; i < levels.Count(); ++i)
    if (levels[i].ListLevelProperties().TemplateCode() != 0) return true;
  return false;
}

bool NumberingListHelper::IsBulletLevel(const AbstractListLevel& level) {
  return level.BulletLevel() ||
         DisplayFormatShowsNoNumber(level.ListLevelProperties().DisplayFormatString());
}

int32_t NumberingListHelper::GenerateNewTemplateCode(DocumentNumbering& numbering) {
  for (;;) {
    const int32_t code = RandomRange(kFirstTemplateCode, kIdentifierBound);
    if (IsTemplateCodeUnique(numbering, code)) return code;
  }
}

bool NumberingListHelper::IsTemplateCodeUnique(DocumentNumbering& numbering, int32_t code) {
  return !numbering.TemplateCodes().Contains(numbering.DocumentModel(), code);
}

void NumberingListHelper::UpdateListLevelProperties(
    const NumberingListBaseImpl& list,
    const std::function<bool(const ListLevelProperties&)>& predicate,
    const std::function<void(ListLevelProperties&)>& action) {
  const ListLevelCollection& levels = list.Levels();
  for (int32_t i = 0; i < levels.Count(); ++i) {
    ListLevelProperties& properties = levels[i].ListLevelProperties();
    properties.BeginInit();
    try {
      if (predicate(properties)) action(properties);
    } catch (...) {
      properties.EndInit();
      throw;
    }
    properties.EndInit();
  }
}

void NumberingListHelper::SetHybridListType(const NumberingListBaseImpl& list) {
  DocumentNumbering& numbering = list.Numbering();
  UpdateListLevelProperties(
      list, [](const ListLevelProperties& p) { return p.TemplateCode() == 0; },
      [&numbering](ListLevelProperties& p) {
        p.SetTemplateCode(GenerateNewTemplateCode(numbering));
      });
}

void NumberingListHelper::SetSimpleListType(const NumberingListBaseImpl& list) {
  UpdateListLevelProperties(
      list, [](const ListLevelProperties& p) { return p.TemplateCode() != 0; },
      [](ListLevelProperties& p) { p.SetTemplateCode(0); });
}

void NumberingListHelper::SetListLevelsFormat(const NumberingListBaseImpl& list,
                                              NumberingFormat format) {
  UpdateListLevelProperties(
      list, [](const ListLevelProperties&) { return true; },
      [format](ListLevelProperties& p) { p.SetFormat(format); });
}

void NumberingListHelper::SetListType(const NumberingListBaseImpl& list, NumberingType type) {
  const NumberingType current = GetListType(list);
  if (type == NumberingType::MultiLevel && current != NumberingType::MultiLevel)
    SetSimpleListType(list);
  else if (type != NumberingType::MultiLevel)
    SetHybridListType(list);
  if (type == NumberingType::Bullet) SetListLevelsFormat(list, NumberingFormat::Bullet);
  if (type == NumberingType::Simple && current == NumberingType::Bullet)
    SetListLevelsFormat(list, NumberingFormat::Decimal);
}

namespace {

OwningListCollection<AbstractNumberingList>& CollectionOf(DocumentNumbering& numbering,
                                                          const AbstractNumberingList*) {
  return numbering.AbstractNumberingLists();
}

OwningListCollection<NumberingList>& CollectionOf(DocumentNumbering& numbering,
                                                  const NumberingList*) {
  return numbering.NumberingLists();
}

void MarkDeleted(AbstractNumberingList& list, bool value) { list.SetDeleted(value); }
void MarkDeleted(NumberingList&, bool) {}

}  // namespace

template <typename List>
AddListHistoryItem<List>::AddListHistoryItem(DocumentNumbering& numbering,
                                             std::unique_ptr<List> list)
    : HistoryItem(numbering.DocumentModel().ActivePieceTable()),
      numbering_(&numbering),
      list_(list.get()),
      owned_list_(std::move(list)) {}

template <typename List>
void AddListHistoryItem<List>::RedoCore() {
  MarkDeleted(*list_, false);
  CollectionOf(*numbering_, list_).Add(std::move(owned_list_));
}

template <typename List>
void AddListHistoryItem<List>::UndoCore() {
  MarkDeleted(*list_, true);
  owned_list_ = CollectionOf(*numbering_, list_).Extract(list_);
}

template class AddListHistoryItem<AbstractNumberingList>;
template class AddListHistoryItem<NumberingList>;

}  // namespace qw
