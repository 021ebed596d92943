/*
 * Turns each border setter into an undoable edit of a BorderInfo record and decides which layouts
 * the edit invalidates. A setter checks its range where it has one, then the shared SetValue
 * compares the new value with the current one and either reports a fake assignment or edits the
 * record through SetPropertyValue, whose callback returns the change actions. The start of an
 * index change and a reset are passed on to the owner, if there is one, under the border's
 * property id.
 */
#include "model/formatting/border_properties.h"

#include "base/exception.h"
#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

DocumentModelChangeActions BorderChangeActions(BorderChangeKind kind) {
  using A = DocumentModelChangeAction;
  switch (kind) {
    case BorderChangeKind::None:
      return {};
    case BorderChangeKind::Color:
      // A new colour moves nothing on the page, so the primary layout is kept.
      return {A::Redraw, A::ResetSecondaryLayout};
    default:
      return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout};
  }
}

template <typename T>
void BorderBase::SetValue(const T& current, const T& value, BorderChangeKind kind,
                          T BorderInfo::*field) {
  // An unchanged value still marks the property as used in the owner.
  if (current == value) {
    NotifyFakeAssign();
    return;
  }
  SetPropertyValue([&](BorderInfo& info) {
    info.*field = value;
    return BorderChangeActions(kind);
  });
}

void BorderBase::SetStyle(BorderLineStyle value) {
  SetValue(Style(), value, BorderChangeKind::Style, &BorderInfo::style);
}
void BorderBase::SetColor(AlphaColor value) {
  SetValue(Color(), value, BorderChangeKind::Color, &BorderInfo::color);
}
void BorderBase::SetWidth(int32_t value) {
  // Checked before SetValue, so a refused width touches neither the record nor the owner's use
  // mark; 0 is accepted.
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"Width", value);
  SetValue(Width(), value, BorderChangeKind::Width, &BorderInfo::width);
}
void BorderBase::SetOffset(int32_t value) {
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"Offset", value);
  SetValue(Offset(), value, BorderChangeKind::Offset, &BorderInfo::offset);
}
void BorderBase::SetFrame(bool value) {
  SetValue(Frame(), value, BorderChangeKind::Frame, &BorderInfo::frame);
}
void BorderBase::SetShadow(bool value) {
  SetValue(Shadow(), value, BorderChangeKind::Shadow, &BorderInfo::shadow);
}

void BorderBase::ResetBorder() {
  // Without an owner there is no use mark to clear, and the call does nothing.
  if (Owner()) Owner()->ResetPropertyUse(Property());
}

BorderBase::Cache& BorderBase::GetCache() const {
  return DocumentModel()->Cache().BorderInfoCache();
}

void BorderBase::OnBeginChangeIndex() {
  RichEditIndexBasedObject::OnBeginChangeIndex();
  if (Owner()) Owner()->BeginChanging(Property());
}

}  // namespace qw
