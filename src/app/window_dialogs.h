// The main window's small dialogs: the date and time choice of the Insert tab and the about box
// of the Help tab. Both are made with the window and kept for the whole run.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "app/date_time_texts.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace qw {

class DateTimeDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit DateTimeDialog(QWidget* parent);
  // Clears the list, adds the entries in order and selects the first.
  void NaplnitDatumCas(const std::array<std::u16string, kDateTimeEntryCount>& entries);
  // The selected entry's text; empty when none is selected.
  std::u16string SelectedText() const;
  QListWidget* List() const { return list_; }
  QPushButton* OkButton() const { return ok_; }
  // The translatable texts: the caption "fDatumCas", the buttons "fDatumCas.bVlozit" and
  // "bStorno" (the settings dialog's cancel button has the same name and text); false for
  // another key.
  bool SetCaption(std::string_view key, std::u16string_view caption);

 private:
  QListWidget* list_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

struct AboutBoxTexts {
  std::u16string version;
  std::u16string date;
  // Settings without values here: the labels show nothing and their clicks do nothing.
  std::u16string author;
  std::u16string contact_mail;
  std::u16string web;
};

class AboutBox final : public QDialog {
  Q_OBJECT

 public:
  AboutBox(QWidget* parent, const AboutBoxTexts& texts);
  // The translatable texts: the labels lAutor, lInfo and lWeb, the caption "foaplikaci" and the
  // button "Button1"; false for another key.
  bool SetCaption(std::string_view key, std::u16string_view caption);
  QLabel* Label(std::string_view name) const;
  // What the contact and web labels do when clicked, with the label's text.
  std::function<void(const std::u16string&)> on_contact_clicked;
  std::function<void(const std::u16string&)> on_web_clicked;
  // The OK button: closes the box.
  void Button1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qw
