// A document with lists, for the numbering tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/exception.h"
#include "model/document/document_model.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"

namespace qw::testing_numbering {

class NumberingTest : public ::testing::Test {
 protected:
  // A new abstract list (nine default levels) and one instance over it, both added with undo.
  int32_t AddList() {
    model_->Numbering().AddAbstractNumberingListUsingHistory(
        std::make_unique<AbstractNumberingList>(model_->Numbering()));
    return AddInstance(model_->Numbering().AbstractNumberingLists().Count() - 1);
  }
  int32_t AddInstance(int32_t abstract_index) {
    model_->Numbering().AddNumberingListUsingHistory(
        std::make_unique<NumberingList>(model_->Numbering(), abstract_index));
    return model_->Numbering().NumberingLists().Count() - 1;
  }
  AbstractNumberingList& Abstract(int32_t index) {
    return *model_->Numbering().AbstractNumberingLists()[index];
  }
  NumberingList& List(int32_t index) { return *model_->Numbering().NumberingLists()[index]; }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

// The message of what `f` raises; empty when it raises nothing.
template <typename F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace qw::testing_numbering
