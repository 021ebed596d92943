/*
 * Builds a date list dialog and an about box in code and lets their texts be replaced later by
 * key. The date dialog keeps pointers to its widgets, is filled through NaplnitDatumCas and is
 * asked for SelectedText afterwards. The about box keeps no pointers: it finds its labels and
 * button again by object name, so those names tie together construction, SetCaption and
 * eventFilter. Widgets belong to their Qt parents and go with the dialog.
 */
#include "app/window_dialogs.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <QEvent>

#include "app/ribbon.h"
#include "base/utf.h"

namespace qw {

DateTimeDialog::DateTimeDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fDatumCas"));
  setWindowTitle(QStringLiteral("Datum a čas"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lbCas"));
  layout->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = new QPushButton(QStringLiteral("Ok"), this);
  ok_->setObjectName(QStringLiteral("bVlozit"));
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Storno"), this);
  cancel_->setObjectName(QStringLiteral("bStorno"));
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // A double click on an entry ends the dialog just as the Ok button does; the click has already
  // made that entry the current one, so SelectedText returns it.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(320, 260);
}

void DateTimeDialog::NaplnitDatumCas(
    const std::array<std::u16string, kDateTimeEntryCount>& entries) {
  // Updates are off while the list is refilled, so it is not repainted for each entry.
  list_->setUpdatesEnabled(false);
  list_->clear();
  for (const std::u16string& entry : entries) list_->addItem(ToQString(entry));
  list_->setUpdatesEnabled(true);
  // Clearing the list dropped the current item. Choosing the first row again lets the user confirm
  // at once and gives SelectedText an entry to return.
  list_->setCurrentRow(0);
}

bool DateTimeDialog::SetCaption(std::string_view key, std::u16string_view caption) {
  if (key == "fDatumCas") {
    setWindowTitle(ToQString(caption));
  } else if (key == "fDatumCas.bVlozit") {
    // The key carries the dialog's name in front, while the button's object name is only
    // "bVlozit"; the whole key is compared, so "bVlozit" alone gives false.
    ok_->setText(ToQString(caption));
  } else if (key == "bStorno") {
    cancel_->setText(ToQString(caption));
  } else {
    return false;
  }
  return true;
}

std::u16string DateTimeDialog::SelectedText() const {
  // The current item stays set after the dialog closes, so the text can be read once the dialog
  // has returned. After a cancel it still gives the current entry, so the caller has to look at
  // the dialog's result first.
  const QListWidgetItem* item = list_->currentItem();
  return item == nullptr ? std::u16string() : FromQString(item->text());
}

namespace {

// The object name given here is what Label and eventFilter look for later; changing one in the
// constructor means changing it there too.
QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent, const AboutBoxTexts& texts) : QDialog(parent) {
  setObjectName(QStringLiteral("foaplikaci"));
  setWindowTitle(QStringLiteral("O Aplikaci"));
  auto* outer = new QVBoxLayout(this);
  auto* panel = new QFrame(this);
  // A plain frame does not paint its background by itself; without this the white set in the
  // palette would not show.
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, Qt::white);
  panel->setPalette(palette);
  auto* row = new QHBoxLayout(panel);
  auto* picture = new QLabel(panel);
  picture->setPixmap(QIcon::fromTheme(QStringLiteral("accessories-text-editor")).pixmap(64, 64));
  row->addWidget(picture, 0, Qt::AlignTop);
  auto* grid = new QGridLayout;
  auto* name = NamedLabel(panel, "lblAppName", QStringLiteral("Quobrant Writer"));
  QFont big = name->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  name->setFont(big);
  // The last two arguments are the row and column span: the name, the line, the version and the
  // date take both columns, the other rows hold a caption on the left and its value on the right.
  grid->addWidget(name, 0, 0, 1, 2);
  auto* line = new QFrame(panel);
  line->setFrameShape(QFrame::HLine);
  grid->addWidget(line, 1, 0, 1, 2);
  grid->addWidget(NamedLabel(panel, "lVerzeCislo", ToQString(texts.version)), 2, 0, 1, 2);
  grid->addWidget(NamedLabel(panel, "lAutor", QStringLiteral("Autor:")), 3, 0);
  grid->addWidget(NamedLabel(panel, "lAutorJmeno", ToQString(texts.author)), 3, 1);
  grid->addWidget(NamedLabel(panel, "lInfo", QStringLiteral("Info")), 4, 0);
  auto* mail = NamedLabel(panel, "lKontaktMail", ToQString(texts.contact_mail));
  mail->setCursor(Qt::PointingHandCursor);
  grid->addWidget(mail, 4, 1);
  grid->addWidget(NamedLabel(panel, "lWeb", QStringLiteral("Web: ")), 5, 0);
  auto* web = NamedLabel(panel, "lNaWeb", ToQString(texts.web));
  web->setCursor(Qt::PointingHandCursor);
  grid->addWidget(web, 5, 1);
  grid->addWidget(NamedLabel(panel, "lDatum", ToQString(texts.date)), 6, 0, 1, 2);
  row->addLayout(grid, 1);
  outer->addWidget(panel);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("Button1"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &AboutBox::Button1Click);
  outer->addWidget(ok, 0, Qt::AlignRight);
  // Labels have no click signal: a click on them is taken by the event filter.
  mail->installEventFilter(this);
  web->installEventFilter(this);
}

void AboutBox::Button1Click() { accept(); }

bool AboutBox::SetCaption(std::string_view key, std::u16string_view caption) {
  if (key == "foaplikaci") {
    setWindowTitle(ToQString(caption));
    return true;
  }
  if (key == "Button1") {
    // The button was made as a local of the constructor, so it is found by name. The key counts as
    // known even if the search finds nothing.
    if (auto* button = findChild<QPushButton*>(QStringLiteral("Button1")))
      button->setText(ToQString(caption));
    return true;
  }
  // Only these three fixed captions can be replaced. The names of value labels such as
  // "lAutorJmeno" are refused, so a translation cannot overwrite the author or the addresses.
  if (key != "lAutor" && key != "lInfo" && key != "lWeb") return false;
  if (QLabel* label = Label(key)) label->setText(ToQString(caption));
  return true;
}

// Sees the events of the two labels the constructor registered and hands the label's current text
// to the matching callback. A callback that is not set is skipped, since calling an empty
// std::function would throw. The event goes on to the base class in either case, so the label
// still handles it.
bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (auto* label = qobject_cast<QLabel*>(watched)) {
      const std::u16string text = FromQString(label->text());
      if (label->objectName() == QLatin1String("lKontaktMail") && on_contact_clicked) {
        on_contact_clicked(text);
      } else if (label->objectName() == QLatin1String("lNaWeb") && on_web_clicked) {
        on_web_clicked(text);
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The search goes through all descendants, which is needed because the labels are children of the
// inner panel and not of the dialog. The result is null when no label has the name.
QLabel* AboutBox::Label(std::string_view name) const { return findChild<QLabel*>(ToQString(name)); }

}  // namespace qw
