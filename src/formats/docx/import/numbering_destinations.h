// The numbering part: abstract lists with their levels enter the model as they are read; the
// list instances (num) are gathered and made into the model's lists once the part is done.
#pragma once

#include <memory>
#include <string>

#include "formats/docx/import/destination.h"
#include "formats/docx/import/importer.h"

namespace qw {
class AbstractNumberingList;
class ListLevel;
}  // namespace qw

namespace qw::docx {

class NumberingsDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

class AbstractNumberingListDestination final : public ElementDestination {
 public:
  explicit AbstractNumberingListDestination(Importer& importer);
  ~AbstractNumberingListDestination() override;
  void ProcessElementOpen(XmlReader& reader) override;
  void ProcessElementClose(XmlReader& reader) override;
  AbstractNumberingList& List() const { return *list_; }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  std::unique_ptr<AbstractNumberingList> list_;
  std::string id_;
};

// One level of an abstract list (or of a list instance's override, which is not kept).
class ListLevelOverrideDestination;

class ListLevelDestination final : public ElementDestination {
 public:
  // With a list the level goes into it; with an override it replaces the abstract list's level.
  ListLevelDestination(Importer& importer, AbstractNumberingList* list,
                       ListLevelOverrideDestination* override_target = nullptr);
  ~ListLevelDestination() override;
  void ProcessElementOpen(XmlReader& reader) override;
  void ProcessElementClose(XmlReader& reader) override;
  ListLevel& Level() const { return *level_; }
  int32_t LevelIndex() const { return level_index_; }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  AbstractNumberingList* list_;                    // not owned; null for an override's level
  ListLevelOverrideDestination* override_target_;  // not owned, below on the stack
  std::unique_ptr<ListLevel> level_;
  int32_t level_index_ = 0;
};

class NumberingListDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;
  void ProcessElementOpen(XmlReader& reader) override;
  void ProcessElementClose(XmlReader& reader) override;
  Importer::ListInfo& Info() { return info_; }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  Importer::ListInfo info_;
};

class ListLevelOverrideDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;
  void ProcessElementOpen(XmlReader& reader) override;
  void ProcessElementClose(XmlReader& reader) override;
  Importer::ListLevelOverride& Override() { return override_; }
  void MarkRead() { read_ = true; }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  Importer::ListLevelOverride override_;
  bool read_ = false;
};

// "%1.%2." as the model's pattern "%0:s.%1:s.".
std::u16string ConvertDisplayFormat(std::u16string_view text);

}  // namespace qw::docx
