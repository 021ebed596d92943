// The options the editing control and the document server publish. Most groups are the option
// objects of the server's document model, reached through the server; the rulers and hyperlinks
// the control keeps itself. A change in any subscribed group is raised again as this object's
// own Changed event.
//
// Setting a group copies the given values into the existing object; it never replaces it. Without
// a document server every model-held group is null and setting one does nothing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/multicast_event.h"
#include "model/core/document_format.h"
#include "model/core/rich_edit_notification_options.h"
#include "model/core/ruler_options.h"

namespace qw {

class AuthenticationOptions;
class AutoCorrectOptions;
class BookmarkOptions;
class CopyPasteOptions;
class DocumentCapabilitiesOptions;
class DocumentModel;
class DocumentSaveOptions;
class DocumentSearchOptions;
class FieldOptions;
class FormattingMarkVisibilityOptions;
class IRichEditDocumentServer;
class PrintingOptions;
class RangePermissionOptions;
class RichEditBehaviorOptions;
class RichEditDocumentExportOptions;
class RichEditDocumentImportOptions;
class RichEditLayoutOptions;
class RichEditMailMergeOptions;
class SpellCheckerOptions;
class TableOptions;

class RichEditControlOptionsBase : public RichEditNotificationOptions {
 public:
  // The server is not owned and must outlive the options; null for options without one.
  explicit RichEditControlOptionsBase(IRichEditDocumentServer* document_server);
  ~RichEditControlOptionsBase() override;

  IRichEditDocumentServer* DocumentServer() const { return document_server_; }

  AuthenticationOptions* Authentication() const;
  AutoCorrectOptions* AutoCorrect() const;
  RichEditBehaviorOptions* Behavior() const;
  BookmarkOptions* Bookmarks() const;
  CopyPasteOptions* CopyPaste() const;
  DocumentCapabilitiesOptions* DocumentCapabilities() const;
  qw::DocumentSaveOptions* DocumentSaveOptions() const;
  FieldOptions* Fields() const;
  FormattingMarkVisibilityOptions* FormattingMarkVisibility() const;
  RichEditLayoutOptions* Layout() const;
  RichEditMailMergeOptions* MailMerge() const;
  PrintingOptions* Printing() const;
  RangePermissionOptions* RangePermissions() const;
  DocumentSearchOptions* Search() const;
  SpellCheckerOptions* SpellChecker() const;
  qw::TableOptions* TableOptions() const;
  HorizontalRulerOptions& HorizontalRuler() const { return *horizontal_ruler_; }
  VerticalRulerOptions& VerticalRuler() const { return *vertical_ruler_; }
  HyperlinkOptions& Hyperlinks() const { return *hyperlinks_; }
  // The options of each reader and writer, kept by the control; their changes are their own.
  RichEditDocumentImportOptions& Import() const { return *import_; }
  RichEditDocumentExportOptions& Export() const { return *export_; }
  // The formats both groups have options of their own for.
  RichEditDocumentFormats DocumentFormats() const;

  void SetAuthentication(const AuthenticationOptions& value);
  void SetAutoCorrect(const AutoCorrectOptions& value);
  void SetBehavior(const RichEditBehaviorOptions& value);
  void SetBookmarks(const BookmarkOptions& value);
  void SetCopyPaste(const CopyPasteOptions& value);
  void SetDocumentCapabilities(const DocumentCapabilitiesOptions& value);
  void SetDocumentSaveOptions(const qw::DocumentSaveOptions& value);
  void SetFields(const FieldOptions& value);
  void SetFormattingMarkVisibility(const FormattingMarkVisibilityOptions& value);
  void SetLayout(const RichEditLayoutOptions& value);
  void SetMailMerge(const RichEditMailMergeOptions& value);
  void SetPrinting(const PrintingOptions& value);
  void SetRangePermissions(const RangePermissionOptions& value);
  void SetSearch(const DocumentSearchOptions& value);
  void SetSpellChecker(const SpellCheckerOptions& value);
  void SetTableOptions(const qw::TableOptions& value);
  void SetHorizontalRuler(const HorizontalRulerOptions& value) { horizontal_ruler_->Assign(value); }
  void SetVerticalRuler(const VerticalRulerOptions& value) { vertical_ruler_->Assign(value); }
  void SetHyperlinks(const HyperlinkOptions& value) { hyperlinks_->Assign(value); }
  void SetImport(const RichEditDocumentImportOptions& value);
  void SetExport(const RichEditDocumentExportOptions& value);

  // The formatting-mark visibility's ShowHiddenText; false without a document server.
  bool ShowHiddenText() const;
  // A different value is stored and reported as ShowHiddenText.
  void SetShowHiddenText(bool value);

  // Copies every group of the source, as one change. Copying from an options class of another
  // kind does not compile: the base's typed Assign of that class is what it would run.
  void Assign(const RichEditControlOptionsBase& source);

 private:
  DocumentModel* Model() const;
  void SubscribeInnerOptions();
  void UnsubscribeInnerOptions();
  void Subscribe(RichEditNotificationOptions* group);
  void Subscribe(FormattingMarkVisibilityOptions* group);

  IRichEditDocumentServer* const document_server_;
  std::unique_ptr<VerticalRulerOptions> vertical_ruler_;
  std::unique_ptr<HorizontalRulerOptions> horizontal_ruler_;
  std::unique_ptr<HyperlinkOptions> hyperlinks_;
  std::unique_ptr<RichEditDocumentImportOptions> import_;
  std::unique_ptr<RichEditDocumentExportOptions> export_;
  // What UnsubscribeInnerOptions takes back, one entry per subscribed group.
  std::vector<std::function<void()>> unsubscribers_;
};

}  // namespace qw
