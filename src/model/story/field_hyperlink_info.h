// What a hyperlink field points at, and a story's infos keyed by the index of their field.
//
// The collection owns every info it was given until it is cleared: an info replaced or whose key
// was taken out stays in it, so that undo can put the same object back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/story/field_index_map.h"

namespace qw {

// A plain record; declared a class because the model's headers declare it ahead as one.
class HyperlinkInfo {
 public:
  std::u16string anchor;
  std::u16string navigate_uri;
  std::u16string target;
  std::u16string tool_tip;
  bool visited = false;

  // The shared info of a field that has none.
  static const HyperlinkInfo& Empty();
  // Empty without a URI; the URI with "#anchor" when there is an anchor.
  std::u16string CreateUrl() const;
  std::unique_ptr<HyperlinkInfo> Clone() const { return std::make_unique<HyperlinkInfo>(*this); }
  void CopyFrom(const HyperlinkInfo& source) { *this = source; }
};

class HyperlinkInfoCollection {
 public:
  // Infos in the list, including those no key refers to any more.
  int32_t Count() const { return static_cast<int32_t>(infos_.size()); }
  // A missing key raises the internal error.
  HyperlinkInfo& GetItem(int32_t field_index) const;
  // Takes the info and keys it; a key already present raises the internal error.
  HyperlinkInfo& Add(int32_t field_index, std::unique_ptr<HyperlinkInfo> info);
  // Keys an info the collection already owns (or adds a new one), replacing the key's info.
  void SetItem(int32_t field_index, const HyperlinkInfo& info);
  HyperlinkInfo& SetItem(int32_t field_index, std::unique_ptr<HyperlinkInfo> info);
  // Forgets the key; the info stays owned.
  void RemoveKey(int32_t field_index) { indexes_.Erase(field_index); }
  bool IsHyperlink(int32_t field_index) const { return indexes_.Contains(field_index); }
  HyperlinkInfo* TryGetHyperlinkInfo(int32_t field_index) const;
  void Clear();
  // Keys at or above `from` move by `delta_index`; the infos they refer to stay.
  void RecalcKeys(int32_t from, int32_t delta_index);
  // The keyed field indexes, ascending.
  std::vector<int32_t> Keys() const;

 private:
  size_t PositionOf(const HyperlinkInfo& info);

  // Takes the info in at the end of `infos_`.
  size_t Own(std::unique_ptr<HyperlinkInfo> info);

  std::vector<std::unique_ptr<HyperlinkInfo>> infos_;
  std::unordered_map<const HyperlinkInfo*, size_t> positions_;  // info -> position in infos_
  FieldIndexMap indexes_;                                       // field index -> position
};

}  // namespace qw
