// The collections over a story's bookmarks, hyperlinks, fields, tables, pictures and shapes,
// which the sub-documents below this library hand out, and the document object that gives each
// of its stories a set.
#include <memory>

#include "api/bookmarks.h"
#include "api/fields.h"
#include "api/hyperlinks.h"
#include "api/images.h"
#include "api/native_document.h"
#include "api/native_sub_document.h"
#include "api/shapes.h"
#include "api/tables.h"

namespace qw {
namespace {

// The bookmark, hyperlink, field and table collections are made at the first request and then
// kept, so repeated requests give the same object until Detach is told to forget it.
class StoryObjects final : public StoryObjectsBase {
 public:
  explicit StoryObjects(NativeSubDocument& document) : document_(document) {}

  std::shared_ptr<IRichEditBookmarkCollection> Bookmarks() override {
    if (!bookmarks_) bookmarks_ = std::make_shared<NativeBookmarkCollection>(document_);
    return bookmarks_;
  }
  std::shared_ptr<IRichEditHyperlinkCollection> Hyperlinks() override {
    if (!hyperlinks_) hyperlinks_ = std::make_shared<NativeHyperlinkCollection>(document_);
    return hyperlinks_;
  }
  std::shared_ptr<IRichEditFieldCollection> Fields() override {
    if (!fields_) fields_ = std::make_shared<NativeFieldCollection>(document_);
    return fields_;
  }
  // Made at each request: they keep nothing between calls.
  std::shared_ptr<IRichEditDocumentImageCollection> Images() override {
    // Takes a shared pointer where the kept collections take a plain reference, so the
    // sub-document must already be owned by a shared_ptr.
    return std::make_shared<NativeDocumentImageCollection>(document_.shared_from_this());
  }
  std::shared_ptr<IRichEditShapeCollection> Shapes() override {
    return std::make_shared<NativeShapeCollection>(document_.shared_from_this());
  }
  std::shared_ptr<IRichEditTableCollection> Tables() override {
    if (!tables_) tables_ = std::make_shared<NativeTableCollection>(document_);
    return tables_;
  }
  // Only collections that were requested exist, hence the null checks. Without `forget` the
  // detached objects stay in place and later requests return them again; with it the next request
  // makes new ones.
  void Detach(bool forget) override {
    if (bookmarks_) bookmarks_->Detach();
    if (hyperlinks_) hyperlinks_->Detach();
    if (fields_) fields_->Detach();
    if (tables_) tables_->Detach();
    if (!forget) return;
    bookmarks_.reset();
    hyperlinks_.reset();
    fields_.reset();
    tables_.reset();
  }

 private:
  NativeSubDocument& document_;  // owns this set
  std::shared_ptr<NativeBookmarkCollection> bookmarks_;
  std::shared_ptr<NativeHyperlinkCollection> hyperlinks_;
  std::shared_ptr<NativeFieldCollection> fields_;
  std::shared_ptr<NativeTableCollection> tables_;
};

std::unique_ptr<StoryObjectsBase> MakeStoryObjects(NativeSubDocument& document) {
  return std::make_unique<StoryObjects>(document);
}

}  // namespace

std::shared_ptr<NativeDocument> NativeDocument::Create(
    qw::DocumentModel& model, std::unique_ptr<IDocumentApiControl> control) {
  // The steps below run once the shared_ptr owns the document, because shared_from_this, which the
  // image and shape requests use, throws in a constructor. The factory goes in as a function
  // pointer, so the document's own library needs no link to these collections.
  std::shared_ptr<NativeDocument> document(
      new NativeDocument(model, std::move(control), &MakeStoryObjects));
  document->UpdateUnitConverters();
  document->CreateObjects();
  document->Initialize();
  return document;
}

}  // namespace qw
