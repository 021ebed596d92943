// The base of every settings object of the editor: typed properties with declared defaults, a
// Reset to them, copying from another object, an update lock that merges changes, and one Changed
// event that names the properties that changed.
//
// A setter that stores a different value reports its action; while locked the actions wait and
// leave as one event at the outermost EndUpdate. Changes made while nobody listens are dropped,
// not remembered for a later handler. A container forwards the changes of the options it nests,
// so a handler on the outermost object hears everything below it.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/enum_set.h"
#include "base/multicast_event.h"
#include "model/core/batch_update_helper.h"
#include "model/core/events.h"

namespace qw {

// Ordinals are stored with settings: members stay in this order.
enum class RichEditOptionsAction : uint8_t {
  AllCaps,
  AllowAlternateStyleNames,
  AllowCopy,
  AllowCreateNew,
  AllowCut,
  AllowDrag,
  AllowDrop,
  AllowHtml,
  AllowNameResolution,
  AllowNonLinkedListDefinitions,
  AllowOfficeScrolling,
  AllowOpen,
  AllowPaste,
  AllowPlainText,
  AllowPrinting,
  AllowRtf,
  AllowSave,
  AllowSaveAs,
  AllowShowPopupMenu,
  AllowTablesToExtendIntoMargins,
  AllowTouch,
  AllowZooming,
  AlternateImageFolder,
  AsyncImageLoading,
  AuthenticationEMail,
  AuthenticationGroup,
  AuthenticationPassword,
  AuthenticationUserName,
  AutoDetectDocumentCulture,
  AutoDetectEncoding,
  BackColor,
  BackColorExportMode,
  BookmarkColor,
  Bookmarks,
  BookmarkVisibility,
  Bulleted,
  CharacterFormatting,
  CharacterStyle,
  CssPropertiesExportType,
  CurrentFileName,
  CurrentFormat,
  DataSource,
  Date,
  DefaultCharacterPropertiesExportToCss,
  DefaultFileName,
  DefaultFormat,
  DefaultTableCellMargin,
  DefaultTableCellSpacing,
  DetectUrls,
  DuplicateObjectAsMetafile,
  EmbedImages,
  EnablePageBackgroundOnPrint,
  Encoding,
  EndNoteNamePrefix,
  EndNoteNumberStringFormat,
  EndNotes,
  EndNoteSeparator,
  ExportBulletsAndNumbering,
  ExportFinalParagraphMark,
  ExportHiddenText,
  ExportImageSize,
  ExportRootTag,
  ExportToClipboard,
  ExternalResourceTimeout,
  FallbackFormat,
  FieldCodeEndMarker,
  FieldCodeStartMarker,
  FieldResultEndMarker,
  Fields,
  FloatingObjects,
  FontBold,
  FontItalic,
  FontName,
  FontSize,
  FontSource,
  FontStrikeout,
  FontUnderline,
  FontUnit,
  FootNoteNamePrefix,
  FootNoteNumberStringFormat,
  FootNotes,
  FootNoteSeparator,
  ForeColor,
  ForeColorSource,
  GridLines,
  HeadersFooters,
  Hidden,
  HiddenText,
  HighlightColor,
  HighlightMode,
  HtmlNumberingListExportFormat,
  Hyperlinks,
  IgnoreDeletedText,
  IgnoreFloatProperty,
  IgnoreInsertedText,
  IgnoreMetaCharset,
  IgnoreNoProof,
  IgnoreParagraphOutlineLevel,
  IgnoreParseErrors,
  InlinePictures,
  InsertOptions,
  KeepBookmarksForRemovedRanges,
  KeepExternalImageSize,
  KeepLastParagraph,
  KeepPermissionsForRemovedRanges,
  LimitBookmarkNameTo40Chars,
  LimitFontNameTo31Chars,
  LimitStyleNameTo253Chars,
  ListExportFormat,
  MaintainDocumentSectionSettings,
  MatchHorizontalTableIndentsToTextEdge,
  MaxZoomFactor,
  MergeParagraphsContent,
  MergeUseFirstParagraphStyle,
  MinZoomFactor,
  ModifierKeys,
  MultiLevel,
  OverrideImageResolution,
  OvertypeAllowed,
  PageBreakInsertMode,
  ParagraphFormatting,
  ParagraphFrames,
  ParagraphMark,
  Paragraphs,
  ParagraphStyle,
  ParagraphTabs,
  PasteLineBreakSubstitution,
  PasteSingleCellAsText,
  RangePermissionsBracketsColor,
  RangePermissionsColor,
  RangePermissionsHighlightBracketsColor,
  RangePermissionsHighlightColor,
  RangePermissionsVisibility,
  RegExResultMaxGuaranteedLength,
  ReplaceSpaceWithNonBreakingSpaceInsidePre,
  Script,
  Sections,
  Separator,
  ShowHiddenText,
  ShowLeftIndent,
  ShowRightIndent,
  ShowTabs,
  ShowToolTip,
  Simple,
  Space,
  StrikeoutColor,
  StrikeoutWordsOnly,
  TabCharacter,
  TableCellStyle,
  Tables,
  TableStyle,
  TabMarker,
  TabSymbol,
  ThrowExceptionOnInvalidFormatSwitch,
  Time,
  UnderlineColor,
  UnderlineTocHyperlinks,
  UnderlineWordsOnly,
  Undo,
  UpdateDocVariablesBeforeCopy,
  UpdateDocVariablesBeforePrint,
  UpdateFieldsOnPaste,
  UriExportType,
  UseCurrentCultureForDateTimeFormatting,
  UseFontSubstitution,
  UseHtml5,
  ViewMergedData,
  Visibility,
  WrapContentInGroup,
};
using RichEditOptionsActions = EnumSet<RichEditOptionsAction, 192>;

class RichEditNotificationOptionsChangedArgs : public EventArgs {
 public:
  explicit RichEditNotificationOptionsChangedArgs(RichEditOptionsActions actions)
      : actions_(actions) {}
  RichEditOptionsActions Actions() const { return actions_; }

 private:
  const RichEditOptionsActions actions_;
};

// How Reset and Assign treat an option.
enum class OptionUse : uint8_t {
  ResetAndCopied,
  // Reset straight to the default without a report; copies still report.
  ResetSilently,
  // Neither reset nor copied.
  Kept,
};

class RichEditNotificationOptions;
using RichEditNotificationOptionsChangedEvent =
    MulticastEvent<RichEditNotificationOptions*, const RichEditNotificationOptionsChangedArgs&>;

class RichEditNotificationOptions {
 public:
  RichEditNotificationOptions() = default;
  virtual ~RichEditNotificationOptions() = default;
  RichEditNotificationOptions(const RichEditNotificationOptions&) = delete;
  RichEditNotificationOptions& operator=(const RichEditNotificationOptions&) = delete;

  // Callers keep these balanced. CancelUpdate unlocks without notifying: what accumulated goes
  // out with the next notification.
  void BeginUpdate() { ++lock_count_; }
  void EndUpdate();
  void CancelUpdate() { --lock_count_; }
  bool IsLocked() const { return lock_count_ > 0; }
  // Back to the defaults, with at most one event.
  void Reset();
  // Each class copies another of its kind with Assign(const Class&), typed, so that copying
  // from an unrelated class cannot compile instead of silently doing nothing.
  RichEditNotificationOptionsChangedEvent& Changed() { return changed_; }

 protected:
  class OptionSlot {
   public:
    virtual void Reset() = 0;
    virtual void CopyFrom(const OptionSlot& source) = 0;

   protected:
    ~OptionSlot() = default;
  };

  using Action = RichEditOptionsAction;

  // One option, declared in one line: its action (none for a switch that reports nothing), its
  // default and how Reset and Assign treat it. It registers with its owner, so that Reset and
  // AssignOptions reach every option without a list of their own.
  template <typename T>
  class Option final : public OptionSlot {
   public:
    Option(RichEditNotificationOptions& owner, std::optional<RichEditOptionsAction> action,
           T default_value, OptionUse use = OptionUse::ResetAndCopied)
        : owner_(owner),
          action_(action),
          use_(use),
          default_(default_value),
          value_(std::move(default_value)) {
      owner.options_.push_back(this);
    }
    Option(const Option&) = delete;
    Option& operator=(const Option&) = delete;

    const T& Get() const { return value_; }
    // The setters' rule: only a different value is stored and reported.
    template <typename V>
    void Set(V&& value) {
      if (value_ == value) return;
      value_ = std::forward<V>(value);
      if (action_) owner_.DoChanged(*action_);
    }
    // Stores without a report.
    void SetSilently(const T& value) { value_ = value; }

   private:
    void Reset() override {
      if (use_ == OptionUse::Kept) return;
      if (use_ == OptionUse::ResetSilently) {
        value_ = default_;
        return;
      }
      Set(default_);
    }
    void CopyFrom(const OptionSlot& source) override {
      // The same slot of an object of the same class (see AssignOptions): the same type.
      if (use_ != OptionUse::Kept) Set(static_cast<const Option&>(source).value_);
    }

    RichEditNotificationOptions& owner_;
    const std::optional<RichEditOptionsAction> action_;
    const OptionUse use_;
    const T default_;
    T value_;
  };

 protected:
  // Do…: Reset runs DoReset with notifications held to its end; DoChanged raises them unless held.
  // DoReset resets every option; a class with more to reset adds to it.
  virtual void DoReset();
  void DoChanged(RichEditOptionsActions actions);
  void DoChanged(RichEditOptionsAction action) { DoChanged(RichEditOptionsActions{action}); }
  // Copies the options, as one change. The options of a base class come first, so objects that
  // share a base copy that base's options; a class that adds options copies only from its own
  // kind (its typed Assign says which).
  void AssignOptions(const RichEditNotificationOptions& source);
  // Nested options report their changes as this object's own, through InnerOptionsChanged.
  void SubscribeInnerOptions(RichEditNotificationOptions& inner);
  virtual void InnerOptionsChanged(const RichEditNotificationOptionsChangedArgs& args) {
    DoChanged(args.Actions());
  }
  // Runs `change` under the lock: its changes leave as one event, also when it throws.
  template <typename F>
  void Locked(F&& change) {
    UpdateScope<RichEditNotificationOptions> update(*this);
    change();
  }

 private:
  RichEditOptionsActions changes_;
  int32_t lock_count_ = 0;
  RichEditNotificationOptionsChangedEvent changed_;
  // Every Option of this object, in declaration order.
  std::vector<OptionSlot*> options_;
};

}  // namespace qw
