// Documents for the printing tests, read from RTF.
#pragma once
#include <memory>
#include <string_view>

#include "model/document/document_model.h"

namespace qw {

std::unique_ptr<DocumentModel> ReadRtfDocument(std::string_view rtf);

}  // namespace qw
