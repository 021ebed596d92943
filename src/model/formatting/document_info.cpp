#include "model/formatting/document_info.h"

namespace qw {

std::unique_ptr<DocumentInfo> DocumentInfo::CreateDefault(int32_t default_tab_width_model_units) {
  auto info = std::make_unique<DocumentInfo>();
  info->SetDefaultTabWidth(default_tab_width_model_units);
  return info;
}

void DocumentInfo::CopyFrom(const DocumentInfo& source) {
  default_tab_width_ = source.default_tab_width_;
  hyphenate_document_ = source.hyphenate_document_;
  different_odd_and_even_pages_ = source.different_odd_and_even_pages_;
  page_back_color_ = source.page_back_color_;
  display_background_shape_ = source.display_background_shape_;
  update_ = source.update_;
}

bool DocumentInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const DocumentInfo*>(&other);
  return o && default_tab_width_ == o->default_tab_width_ &&
         hyphenate_document_ == o->hyphenate_document_ &&
         different_odd_and_even_pages_ == o->different_odd_and_even_pages_ &&
         page_back_color_ == o->page_back_color_ &&
         display_background_shape_ == o->display_background_shape_ && update_ == o->update_;
}

uint32_t DocumentInfo::GetHashCode() const {
  return static_cast<uint32_t>(default_tab_width_) ^ (page_back_color_ << 4) ^
         static_cast<uint32_t>(hyphenate_document_) ^
         (static_cast<uint32_t>(different_odd_and_even_pages_) << 1) ^
         (static_cast<uint32_t>(display_background_shape_) << 2) ^
         (static_cast<uint32_t>(update_) << 28);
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
