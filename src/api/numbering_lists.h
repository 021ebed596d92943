// The document's numbering lists as the document API hands them out: one object per model list,
// found again by the list's identifier on every call, so that an object never reaches a list the
// model has let go. Beside them the abstract lists, whose nine levels the lists draw on, with the
// three ready lists (bulleted, numbered, multilevel) that a new abstract list is copied from; and
// the levels, read and written straight on the model's level.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "model/number_formats/numbering_format.h"
#include "model/numbering/numbering_list.h"

namespace qw {

class AbstractNumberingList;
class IListLevel;
class IRichEditCharacterPropertiesBase;
class NativeSubDocument;
class NumberingList;
class OverrideListLevel;

class IRichEditListLevelProperties {
 public:
  virtual ~IRichEditListLevelProperties() = default;
  virtual bool ConvertPreviousLevelNumberingToDecimal() const = 0;
  virtual std::u16string DisplayFormatString() const = 0;
  virtual NumberingFormat Format() const = 0;
  virtual int32_t RelativeRestartLevel() const = 0;
  virtual char16_t Separator() const = 0;
  virtual int32_t Start() const = 0;
  virtual bool SuppressBulletResize() const = 0;
  virtual bool SuppressRestart() const = 0;
  virtual void SetConvertPreviousLevelNumberingToDecimal(bool value) = 0;
  // The level's text with its placeholders ("%1." …), stored as given: the numbering expands it
  // safely when it draws the number, never as a format pattern.
  virtual void SetDisplayFormatString(const std::u16string& value) = 0;
  // Only a different format is written.
  virtual void SetFormat(NumberingFormat value) = 0;
  virtual void SetRelativeRestartLevel(int32_t value) = 0;
  virtual void SetSeparator(char16_t value) = 0;
  virtual void SetStart(int32_t value) = 0;
  virtual void SetSuppressBulletResize(bool value) = 0;
  virtual void SetSuppressRestart(bool value) = 0;
};

class IRichEditListLevel : public virtual IRichEditListLevelProperties {
 public:
  virtual bool BulletLevel() const = 0;
  // The same object on every read.
  virtual std::shared_ptr<IRichEditCharacterPropertiesBase> CharacterProperties() = 0;
};

class IRichEditOverrideListLevel : public virtual IRichEditListLevel {
 public:
  virtual int32_t NewStart() const = 0;
  virtual bool OverrideStart() const = 0;
  virtual void SetNewStart(int32_t value) = 0;
  virtual void SetOverrideStart(bool value) = 0;
};

using ListLevelPtr = std::shared_ptr<IRichEditListLevel>;
using OverrideListLevelPtr = std::shared_ptr<IRichEditOverrideListLevel>;

// New level objects on every GetItem, over the model's levels.
class IRichEditReadOnlyListLevelCollection {
 public:
  virtual ~IRichEditReadOnlyListLevelCollection() = default;
  virtual int32_t Count() const = 0;
  // An index outside 0 .. Count - 1 raises "Argument out of range".
  virtual ListLevelPtr GetItem(int32_t index) const = 0;
};

class IRichEditOverrideListLevelCollection {
 public:
  virtual ~IRichEditOverrideListLevelCollection() = default;
  virtual int32_t Count() const = 0;
  virtual OverrideListLevelPtr GetItem(int32_t index) const = 0;
  // A level of no list yet: it counts once it is added.
  virtual OverrideListLevelPtr CreateNew() = 0;
  virtual OverrideListLevelPtr Add() = 0;
  // A list has at most nine levels; a tenth raises the argument error.
  virtual void Add(const OverrideListLevelPtr& level) = 0;
};

class IRichEditNumberingListBase {
 public:
  virtual ~IRichEditNumberingListBase() = default;
  virtual int32_t Id() const = 0;
  // The abstract list's levels; the same collection on every read.
  virtual std::shared_ptr<IRichEditReadOnlyListLevelCollection> Levels() = 0;
  virtual NumberingType Type() const = 0;
  virtual void SetType(NumberingType value) = 0;
};

class IRichEditAbstractNumberingList : public virtual IRichEditNumberingListBase {
 public:
  virtual int32_t Index() const = 0;
};

using AbstractNumberingListPtr = std::shared_ptr<IRichEditAbstractNumberingList>;

// One of the ready lists; its levels are the template's own.
class IRichEditTemplateAbstractNumberingList : public virtual IRichEditNumberingListBase {
 public:
  // A copy in the document, as one undo step, with the new last index.
  virtual AbstractNumberingListPtr CreateNew() = 0;
};

class IRichEditNumberingList : public virtual IRichEditNumberingListBase {
 public:
  // Its place among the document's lists and that of the abstract list it draws its levels from.
  virtual int32_t Index() const = 0;
  virtual int32_t AbstractNumberingListIndex() const = 0;
  virtual AbstractNumberingListPtr AbstractNumberingList() = 0;
  // The list's own nine levels; the same collection on every read.
  virtual std::shared_ptr<IRichEditOverrideListLevelCollection> OverrideLevels() = 0;
};

using NumberingListPtr = std::shared_ptr<IRichEditNumberingList>;

class IRichEditNumberingListCollection {
 public:
  virtual ~IRichEditNumberingListCollection() = default;
  virtual int32_t Count() const = 0;
  // One object per list: the same one on every call. An index outside 0 .. Count - 1 raises
  // "Argument out of range".
  virtual NumberingListPtr GetItem(int32_t index) = 0;
  // A new list over the abstract list with that index, as one undo step.
  virtual NumberingListPtr CreateNew(int32_t abstract_numbering_list_index) = 0;
  virtual NumberingListPtr Add(int32_t abstract_numbering_list_index) = 0;
  // A list of this document is already in it: nothing changes. Another document's raises.
  virtual void Add(const NumberingListPtr& list) = 0;
};

class IRichEditAbstractNumberingListCollection {
 public:
  virtual ~IRichEditAbstractNumberingListCollection() = default;
  virtual int32_t Count() const = 0;
  // The same object for the same list; "Argument out of range" outside 0 .. Count - 1.
  virtual AbstractNumberingListPtr GetItem(int32_t index) = 0;
  // The same object on every read.
  virtual std::shared_ptr<IRichEditTemplateAbstractNumberingList> BulletedListTemplate() = 0;
  virtual std::shared_ptr<IRichEditTemplateAbstractNumberingList> MultiLevelListTemplate() = 0;
  virtual std::shared_ptr<IRichEditTemplateAbstractNumberingList> NumberedListTemplate() = 0;
  // A new abstract list of nine default levels, as one undo step.
  virtual AbstractNumberingListPtr CreateNew() = 0;
  virtual AbstractNumberingListPtr Add() = 0;
};

class NativeNumberingList final : public IRichEditNumberingList {
 public:
  NativeNumberingList(const std::shared_ptr<NativeSubDocument>& document, int32_t id)
      : document_(document), id_(id) {}
  int32_t Id() const override { return id_; }
  int32_t Index() const override;
  int32_t AbstractNumberingListIndex() const override;
  std::shared_ptr<IRichEditReadOnlyListLevelCollection> Levels() override;
  NumberingType Type() const override;
  void SetType(NumberingType value) override;
  AbstractNumberingListPtr AbstractNumberingList() override;
  std::shared_ptr<IRichEditOverrideListLevelCollection> OverrideLevels() override;
  // The model list's index in `document`'s lists; raises when the list is not one of them (of
  // another document, or no longer in this one).
  int32_t IndexIn(const NativeSubDocument& document) const;
  NumberingList& Inner() const;

 private:
  NativeSubDocument& Document() const;

  std::weak_ptr<NativeSubDocument> document_;
  int32_t id_;
  std::shared_ptr<IRichEditReadOnlyListLevelCollection> levels_;
  std::shared_ptr<IRichEditOverrideListLevelCollection> override_levels_;
};

// Owned by the document object; its objects are let go when the content is replaced.
class NativeNumberingListCollection final : public IRichEditNumberingListCollection {
 public:
  explicit NativeNumberingListCollection(NativeSubDocument& document) : document_(&document) {}
  void Detach() { document_ = nullptr; }
  int32_t Count() const override;
  NumberingListPtr GetItem(int32_t index) override;
  NumberingListPtr CreateNew(int32_t abstract_numbering_list_index) override;
  NumberingListPtr Add(int32_t abstract_numbering_list_index) override;
  void Add(const NumberingListPtr& list) override;

 private:
  NativeSubDocument& Doc() const;

  NativeSubDocument* document_;  // not owned; owns this collection; null once detached
  std::unordered_map<int32_t, NumberingListPtr> cached_;  // by the list's identifier
};

// Owned by the document object, like the numbering lists.
class NativeAbstractNumberingListCollection final
    : public IRichEditAbstractNumberingListCollection {
 public:
  explicit NativeAbstractNumberingListCollection(NativeSubDocument& document)
      : document_(&document) {}
  void Detach() { document_ = nullptr; }
  int32_t Count() const override;
  AbstractNumberingListPtr GetItem(int32_t index) override;
  std::shared_ptr<IRichEditTemplateAbstractNumberingList> BulletedListTemplate() override;
  std::shared_ptr<IRichEditTemplateAbstractNumberingList> MultiLevelListTemplate() override;
  std::shared_ptr<IRichEditTemplateAbstractNumberingList> NumberedListTemplate() override;
  AbstractNumberingListPtr CreateNew() override;
  AbstractNumberingListPtr Add() override { return CreateNew(); }

 private:
  NativeSubDocument& Doc() const;
  std::shared_ptr<IRichEditTemplateAbstractNumberingList>& Template(NumberingType type);

  NativeSubDocument* document_;  // not owned; owns this collection; null once detached
  std::unordered_map<int32_t, AbstractNumberingListPtr> cached_;  // by the list's identifier
  std::shared_ptr<IRichEditTemplateAbstractNumberingList> templates_[3];
};

}  // namespace qw
