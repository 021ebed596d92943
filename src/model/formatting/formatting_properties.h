// The one shape of every undoable property object that holds an index into a cache of records
// with use flags (shape, text box, floating object, …): the owner that supplies the story, the
// undo item and the change notification, the resets of values and flags, equality and hash, and
// the setter of one value.
//
// A kind is described by its traits:
//   using Properties = the property class (derived from FormattingProperties<Traits>);
//   using Record = the cached record (a FormattingRecord of info and options);
//   using Option = the enumeration of the use flags;
//   using Mask = what ResetUse takes (an options value, or the options' raw bits);
//   static UniqueItemsCache<Record>& GetCache(CustomDocumentModel&);
//   static DocumentModelChangeActions BatchUpdateChangeActions();
#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "model/formatting/formatting_record.h"
#include "model/formatting/index_based_object.h"
#include "model/formatting/properties_owner.h"

namespace qw {

// A setter's parameter: scalars by value, strings and borders by reference.
template <typename V>
using ValueParam = std::conditional_t<std::is_scalar_v<V>, V, const V&>;

// The face of a kind's values that importers and commands write through: one setter per value
// type, taking a descriptor `Value<V>` of the kind (`CharacterValue<bool>`, …).
template <template <typename> class Value, typename V, typename... More>
class IValueSetters : public IValueSetters<Value, More...> {
 public:
  using IValueSetters<Value, More...>::Set;
  virtual void Set(const Value<V>& value, ValueParam<V> new_value) = 0;

 protected:
  ~IValueSetters() = default;
};
template <template <typename> class Value, typename V>
class IValueSetters<Value, V> {
 public:
  virtual void Set(const Value<V>& value, ValueParam<V> new_value) = 0;

 protected:
  ~IValueSetters() = default;
};

// The overrides of the setters of `Face` (an IValueSetters), each forwarded to the class's one
// template `SetValue`.
template <typename Derived, typename Face, template <typename> class Value, typename... Types>
class ValueSetterOverrides : public Face {
 public:
  using Face::Set;

 protected:
  ~ValueSetterOverrides() = default;
};
template <typename Derived, typename Face, template <typename> class Value, typename V,
          typename... More>
class ValueSetterOverrides<Derived, Face, Value, V, More...>
    : public ValueSetterOverrides<Derived, Face, Value, More...> {
 public:
  using ValueSetterOverrides<Derived, Face, Value, More...>::Set;
  void Set(const Value<V>& value, ValueParam<V> new_value) final {
    static_cast<Derived&>(*this).SetValue(value, static_cast<const V&>(new_value));
  }

 protected:
  ~ValueSetterOverrides() = default;
};

template <typename Traits>
class FormattingProperties : public RichEditIndexBasedObject<typename Traits::Record> {
  using Base = RichEditIndexBasedObject<typename Traits::Record>;

 public:
  using Properties = typename Traits::Properties;
  using Record = typename Traits::Record;
  using Option = typename Traits::Option;
  using Mask = typename Traits::Mask;
  using PropertiesOwner = IPropertiesOwner<Properties>;
  using typename Base::Cache;
  using typename Base::Holder;

  // Throws ArgumentException("DocumentModelPart") without an owner or its piece table.
  explicit FormattingProperties(PropertiesOwner* owner)
      : Base(owner ? owner->GetPieceTable() : nullptr), owner_(owner) {}

  PropertiesOwner* Owner() const { return owner_; }
  // One undoable index change to a merge's values and flags (inside a batch it writes the
  // deferred record).
  template <typename TInfo, typename TOptions>
  void CopyFrom(const MergedProperties<TInfo, TOptions, Properties>& merged) {
    ReplaceRecord([&](Record& record) { record.ReplaceInfo(merged.Info(), merged.Options()); });
  }
  using Base::CopyFrom;
  bool GetUse(Option option) const { return this->Info().Options().GetValue(option); }
  // Whether the use flag of a value descriptor (character_value::kFontBold, …) is set.
  template <typename Value>
  bool Uses(const Value& value) const {
    return GetUse(value.option);
  }
  // The values and flags of cache item 0, in one index change.
  void Reset() {
    ReplaceRecord([this](Record& record) {
      const Record& reset = GetCache().GetItem(0);
      record.ReplaceInfo(reset.Info(), reset.Options());
    });
  }
  // Clears the flags in `mask`; the values stay.
  void ResetUse(Mask mask) {
    ReplaceRecord([mask](Record& record) {
      auto options = record.Options();
      options.ResetUse(mask);
      record.SetOptions(options);
    });
  }
  // Clears every flag; the values stay.
  void ResetAllUse() {
    ReplaceRecord([](Record& record) { record.SetOptions({}); });
  }
  // Same model: same index; across models: equal records.
  bool Equals(const FormattingProperties& other) const {
    if (this->DocumentModel() == other.DocumentModel()) return this->Index() == other.Index();
    return this->Info().PropertyEquals(other.Info());
  }
  size_t Hash() const { return static_cast<size_t>(this->Index()); }
  // Sets on `target` each of `values` whose field differs between the two merged records, in the
  // order given: what a style copied into another document must set to look the same there.
  template <typename Info, typename... Values>
  static void SetDifferingValues(Properties& target, const Info& target_merged,
                                 const Info& source_merged, const Values&... values) {
    auto set_if_differs = [&](const auto& value) {
      if (target_merged.*value.field != source_merged.*value.field)
        target.Set(value, source_merged.*value.field);
    };
    (set_if_differs(values), ...);
  }

 protected:
  Cache& GetCache() const override { return Traits::GetCache(*this->DocumentModel()); }
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return Traits::BatchUpdateChangeActions();
  }
  std::unique_ptr<IndexChangedHistoryItemCore> CreateIndexChangedHistoryItem(
      const IndexChange& change) override {
    return owner_->CreatePropertiesChangedHistoryItem(Self(), change);
  }
  void ExecuteUnrecordedIndexChange(const IndexChange& change) override {
    owner_->ExecuteUnrecordedPropertiesChange(Self(), change);
  }
  void OnIndexChanged() override { owner_->OnPropertiesChanged(Self()); }
  IObtainAffectedRangeListener* GetObtainAffectedRangeListener() const override {
    return owner_->ObtainAffectedRangeListener();
  }

  // `modify` changes the record to write (the batch's deferred one, or a copy); the result is
  // installed with the batch-update change actions.
  template <typename Modify>
  void ReplaceRecord(Modify&& modify) {
    Holder holder;
    Record& record = this->GetInfoForModification(holder);
    modify(record);
    this->ReplaceInfo(record, this->BatchUpdateChangeActions());
  }
  // The setter of one value of a drawing record: an equal value whose flag is set changes
  // nothing; otherwise one undoable change through the record's setter.
  template <typename Field, typename V>
  void SetFlaggedValue(Field field, const V& value, Option option,
                       DocumentModelChangeActions actions) {
    if (this->Info().Info().*field == value && this->Info().Options().GetValue(option)) return;
    this->SetPropertyValue([&](Record& record) {
      record.SetFlaggedValue(field, value, option);
      return actions;
    });
  }

 private:
  // The traits name the derived class, so the owner is told about the object it knows.
  Properties& Self() { return static_cast<Properties&>(*this); }

  PropertiesOwner* owner_;  // not owned
};

}  // namespace qw
