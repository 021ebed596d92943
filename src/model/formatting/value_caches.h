// The unique-items caches of the plain value records, each with its default item at index 0.
#pragma once
#include <cstdint>

#include "model/formatting/border_info.h"
#include "model/formatting/document_info.h"
#include "model/formatting/frame_formatting_info.h"
#include "model/formatting/inline_object_info.h"
#include "model/formatting/list_level_info.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/formatting/unique_items_cache.h"
#include "model/formatting/unit_infos.h"

namespace qw {

// Index 0: style Nil, opaque black (not the none border).
class BorderInfoCache : public UniqueItemsCache<BorderInfo> {
 public:
  BorderInfoCache() { AppendDefaultItem(BorderInfo::CreateDefaultItem()); }
};

// Index 0: Nil 0.
class WidthUnitInfoCache : public UniqueItemsCache<WidthUnitInfo> {
 public:
  WidthUnitInfoCache() { AppendDefaultItem(WidthUnitInfo()); }
};

// Index 0: Auto 0.
class HeightUnitInfoCache : public UniqueItemsCache<HeightUnitInfo> {
 public:
  HeightUnitInfoCache() { AppendDefaultItem(HeightUnitInfo{0, HeightUnitType::Auto}); }
};

// Index 0: no tab stop.
class TabFormattingInfoCache : public UniqueItemsCache<TabFormattingInfo> {
 public:
  TabFormattingInfoCache() { AppendDefaultItem(TabFormattingInfo()); }
};

// Index 0: a 720-twip default tab width.
class DocumentInfoCache : public UniqueItemsCache<DocumentInfo> {
 public:
  explicit DocumentInfoCache(int32_t default_tab_width_model_units) {
    AppendDefaultItem(DocumentInfo::CreateDefault(default_tab_width_model_units));
  }
};

class InlinePictureInfoCache : public UniqueItemsCache<InlinePictureInfo> {
 public:
  InlinePictureInfoCache() { AppendDefaultItem(InlinePictureInfo::CreateDefaultItem()); }
};

class InlineCustomObjectInfoCache : public UniqueItemsCache<InlineCustomObjectInfo> {
 public:
  InlineCustomObjectInfoCache() { AppendDefaultItem(InlineCustomObjectInfo::CreateDefaultItem()); }
};

// Index 0: start 1, decimal, a tab after the number, "%0:s.".
class ListLevelInfoCache : public UniqueItemsCache<ListLevelInfo> {
 public:
  ListLevelInfoCache() {
    ListLevelInfo info;
    info.InitializeAsDefault();
    AppendDefaultItem(std::move(info));
  }
};

// Index 0: a constructed frame value; index 1: the default frame value importers start from.
class ParagraphFrameFormattingInfoCache : public UniqueItemsCache<ParagraphFrameFormattingInfo> {
 public:
  ParagraphFrameFormattingInfoCache() {
    AppendDefaultItem(ParagraphFrameFormattingInfo());
    AppendDefaultItem(ParagraphFrameFormattingInfo::CreateDefaultInfo());
  }
};

}  // namespace qw
