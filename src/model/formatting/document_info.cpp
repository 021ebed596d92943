#include "model/formatting/document_info.h"

namespace qw {

DocumentInfo DocumentInfo::CreateDefault(int32_t default_tab_width_model_units) {
  DocumentInfo info;
  info.default_tab_width = default_tab_width_model_units;
  return info;
}

std::u16string DocumentInfo::UpdateDocVariablesBeforePrintText(
    qw::UpdateDocVariablesBeforePrint v) {
  switch (v) {
    case qw::UpdateDocVariablesBeforePrint::Always:
      return u"always";
    case qw::UpdateDocVariablesBeforePrint::Never:
      return u"never";
    default:
      return u"";
  }
}

qw::UpdateDocVariablesBeforePrint DocumentInfo::ParseUpdateDocVariablesBeforePrint(
    std::u16string_view text) {
  if (text == u"never") return qw::UpdateDocVariablesBeforePrint::Never;
  if (text == u"always") return qw::UpdateDocVariablesBeforePrint::Always;
  return qw::UpdateDocVariablesBeforePrint::Auto;
}

void SecureWipe(std::u16string& text) noexcept {
  // Fill the whole capacity through a volatile pointer so the stores are not optimised away.
  text.resize(text.capacity());
  volatile char16_t* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

DocumentEncryptionProperties::~DocumentEncryptionProperties() { SecureWipe(password_); }

void DocumentEncryptionProperties::SetPassword(std::u16string_view password) {
  SecureWipe(password_);
  // Assigning into the wiped buffer may reallocate; the old buffer was wiped first.
  password_.assign(password);
}

void DocumentEncryptionProperties::ClearPassword() { SecureWipe(password_); }

}  // namespace qw
