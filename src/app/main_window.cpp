/*
 * Runs the main window: it builds the ribbon, actions, dialogs and status bar, hosts a replaceable
 * editing control and carries commands between them. A click reaches an action object or a named
 * handler, while the control answers through callbacks that set the caption, the tabs and the
 * current path. Input events schedule one shared idle pass, which refreshes the actions and the
 * lock keys. The control must be installed before FormCreate can load a document into it, and
 * FormCreate comes before ShowAsPlaced, which uses the placement read there. Closing asks about
 * unsaved changes, then stores the settings.
 */
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/actions/action_catalog.h"
#include "app/actions/rich_edit_control_action.h"
#include "app/app_version.h"
#include "app/gallery_actions.h"
#include "app/keyboard_state.h"
#include "app/new_document_defaults.h"
#include "app/ribbon.h"
#include "app/ribbon_layout.h"
#include "app/settings_dialog.h"
#include "app/window_dialogs.h"
#include "app/window_dictionaries.h"
#include "base/culture.h"
#include "base/finally.h"
#include "base/utf.h"
#include "commands/core/command_captions.h"
#include "control/window/event_failures.h"
#include "platform/ini/ini_file.h"
#include "platform/qt/window_focus.h"

namespace qw {

namespace {

constexpr char16_t kProgramName[] = u"Quobrant Writer";
constexpr int kDesignedWidth = 1190;
constexpr int kDesignedHeight = 736;
constexpr float kDesignPrintLayoutZoom = 1.1F;

// Actions that two objects of the window share the class of.
constexpr std::array<std::string_view, 4> kTwiceHeldActions = {
    "RichEditControlInsertPageBreak", "RichEditControlSearchFindNext",
    "RichEditControlShowEditStyleForm", "RichEditControlShowFontForm"};
// Appended to the class name to give the second object a name of its own, such as
// "RichEditControlShowFontForm#2".
constexpr std::string_view kSecondSuffix = "#2";

// The handlers whose work is not in the window yet (none now); their items stay disabled.
const std::set<std::string_view>& DeliveredElsewhere() {
  static const std::set<std::string_view> kHandlers;
  return kHandlers;
}

// The match is case-sensitive and covers three spellings of the prefix. BuildActions makes entries
// for the ready-made buttons from the names accepted here, so one that begins otherwise would have
// no handler and its click would do nothing.
bool IsReadyMadeHandler(std::string_view handler) {
  return handler.starts_with("bVlozeniHotoveZnaky") || handler.starts_with("BVlozeniHotoveZnaky") ||
         handler.starts_with("bVlozeniHotoveZnanky");
}

// Start-up failures of the desktop's programs, fixed texts as the about box and e-mail show them.
constexpr char16_t kBrowserStartFailed[] = u"Nepodarilo se spustit prohlizec";
constexpr char16_t kMailProgramFailed[] = u"Nepodařilo se otevřít Outlook: ";
constexpr char16_t kAttachmentNameRefused[] = u"Neplatný název souboru: ";

// Cuts after the last separator of either kind: "/home/docs/letter.docx" gives "letter.docx". A
// path without a separator comes back whole.
std::u16string FileNamePart(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"/\\");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// The window's own boxes, used where the options bring no prompts. Each method makes a KeysBack
// before it opens its box, so that the destructor runs once the box has closed and its answer has
// been read.
class WindowPrompts final : public IWindowPrompts {
 public:
  explicit WindowPrompts(QWidget* parent) : parent_(parent) {}
  void ShowMessage(const std::u16string& text) override {
    const KeysBack back(parent_);
    QMessageBox::information(parent_, ToQString(std::u16string_view(kProgramName)),
                             ToQString(text));
  }
  SaveQuestionAnswer AskYesNoCancel(const std::u16string& text) override {
    const KeysBack back(parent_);
    const auto answer =
        QMessageBox::warning(parent_, ToQString(std::u16string_view(kProgramName)), ToQString(text),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Escape and the box's close button end up as Cancel, so changes are given up only on an
    // explicit No.
    if (answer == QMessageBox::Yes) return SaveQuestionAnswer::Yes;
    if (answer == QMessageBox::No) return SaveQuestionAnswer::No;
    return SaveQuestionAnswer::Cancel;
  }
  // No is the default button, and any answer but Yes counts as No.
  bool AskYesNo(const std::u16string& text) override {
    const KeysBack back(parent_);
    return QMessageBox::question(parent_, ToQString(std::u16string_view(kProgramName)),
                                 ToQString(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  }
  std::optional<std::u16string> AskText(const std::u16string& prompt,
                                        const std::u16string& proposed) override {
    const KeysBack back(parent_);
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent_, ToQString(std::u16string_view(kProgramName)),
                              ToQString(prompt), QLineEdit::Normal, ToQString(proposed), &ok);
    // A cancelled box gives nullopt, which the caller can tell from an empty text that was
    // confirmed.
    if (!ok) return std::nullopt;
    return FromQString(text);
  }
  int ExecDialog(QDialog& dialog) override {
    const KeysBack back(parent_);
    return dialog.exec();
  }

 private:
  // When the box closes, the keys go back to the widget of the window that had them (the page).
  class KeysBack {
   public:
    explicit KeysBack(QWidget* window) : window_(window) {}
    KeysBack(const KeysBack&) = delete;
    KeysBack& operator=(const KeysBack&) = delete;
    // Runs when the modal call has ended. The window's last focused child gets the keys, or the
    // window itself when it has no such child.
    ~KeysBack() {
      if (window_ == nullptr) return;
      QWidget* focus = window_->focusWidget();
      qt::ReturnKeyboardFocus(focus != nullptr ? focus : window_.data());
    }

   private:
    // A QPointer becomes null if the window is destroyed while the box runs its event loop; the
    // destructor then does nothing.
    QPointer<QWidget> window_;
  };

  QWidget* parent_;
};

// Small pictures drawn here for the font buttons the icon theme has none for: a letter with the
// decoration the button applies.
QIcon GlyphIcon(std::string_view binding) {
  // The picture is drawn on a transparent 16 by 16 pixmap. A binding without a drawing returns a
  // null icon, which tells BindRibbon to look in the icon theme instead.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QColor(0x40, 0x40, 0x40));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  if (binding == "RichEditControlToggleFontDoubleUnderline") {
    painter.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("U"));
    painter.drawLine(3, 13, 12, 13);
    painter.drawLine(3, 15, 12, 15);
  } else if (binding == "RichEditControlToggleFontDoubleStrikeout") {
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("S"));
    painter.drawLine(2, 7, 13, 7);
    painter.drawLine(2, 9, 13, 9);
  } else if (binding == "RichEditControlToggleFontSubscript" ||
             binding == "RichEditControlToggleFontSuperscript") {
    painter.drawText(QRect(0, 2, 10, 12), Qt::AlignCenter, QStringLiteral("x"));
    font.setPixelSize(8);
    painter.setFont(font);
    // Both share one drawing: the small 2 starts at y 8 for subscript and at y 0 for superscript.
    const bool sub = binding == "RichEditControlToggleFontSubscript";
    painter.drawText(QRect(9, sub ? 8 : 0, 7, 8), Qt::AlignCenter, QStringLiteral("2"));
  } else if (binding == "RichEditControlToggleBulletedList" ||
             binding == "RichEditControlToggleSimpleNumberingList") {
    const bool numbers = binding == "RichEditControlToggleSimpleNumberingList";
    font.setPixelSize(6);
    painter.setFont(font);
    for (int row = 0; row < 3; ++row) {
      // The three rows are centred at y 3, 8 and 13, each with its number or dot on the left and a
      // line standing for text on the right.
      const int y = 3 + row * 5;
      if (numbers) {
        painter.drawText(QRect(0, y - 3, 5, 7), Qt::AlignCenter, QString::number(row + 1));
      } else {
        painter.setBrush(QColor(0x40, 0x40, 0x40));
        painter.drawEllipse(QPoint(2, y), 1, 1);
      }
      painter.drawLine(6, y, 14, y);
    }
  } else if (binding == "RichEditControlToggleShowWhitespace") {
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("¶"));
  } else if (binding == "RichEditControlToggleShowTableGridLines") {
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1, Qt::DotLine));
    // Lines at 1, 8 and 15 in both directions make a grid of two by two cells.
    for (int i = 1; i < 16; i += 7) {
      painter.drawLine(1, i, 15, i);
      painter.drawLine(i, 1, i, 15);
    }
  } else {
    return {};
  }
  // Painting must end before the icon takes its copy of the pixmap.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

// Stands for the window itself among the action targets, and counts as focused while the window is
// the active one.
class MainWindow::WindowTarget final : public ActionTarget {
 public:
  explicit WindowTarget(QWidget& window) : window_(window) {}
  bool Focused() const override { return window_.isActiveWindow(); }

 private:
  QWidget& window_;
};

// The extension comes with its dot, and just the ASCII letters are folded to lower case: ".DOCX"
// becomes ".docx" and gives OpenXml. Anything unlisted, an empty extension included, gives
// nullopt, upon which FormCreate refuses the file.
std::optional<RichEditDocumentFormat> FormatByExtension(std::u16string_view extension) {
  std::u16string lower(extension);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  if (lower == u".rtf") return RichEditDocumentFormat::Rtf;
  if (lower == u".doc") return RichEditDocumentFormat::Doc;
  if (lower == u".docx") return RichEditDocumentFormat::OpenXml;
  if (lower == u".txt") return RichEditDocumentFormat::PlainText;
  // The program reads HTML too; a page given on the command line opens like any other document.
  if (lower == u".html" || lower == u".htm") return RichEditDocumentFormat::Html;
  return std::nullopt;
}

// Draws the text on a single line, black on white, with 10 pixels free at the left and right and 5
// above and below: a text of 100 by 20 gives a picture of 120 by 30. The sums are made in 64 bits
// so that they cannot overflow before the limit is tested. Above 32767 in either direction the
// result is a null image, which the caller must test.
QImage TextPicture(const QString& text) {
  QFont font(QStringLiteral("Segoe UI"));
  font.setPointSize(12);
  const QFontMetrics metrics(font);
  const QSize size = metrics.size(Qt::TextSingleLine, text);
  const int64_t width = int64_t{size.width()} + 20;
  const int64_t height = int64_t{size.height()} + 10;
  if (width > 32767 || height > 32767) return {};
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(10, 5, size.width(), size.height()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  return image;
}

// The building order matters. The actions must exist before BindRibbon looks them up, and the
// status label and the idle timer before the event filter is installed, because the filter starts
// the timer and the pass writes to the label.
MainWindow::MainWindow(MainWindowOptions options)
    : options_(std::move(options)),
      ribbon_(new Ribbon(this)),
      centre_(nullptr),
      idle_timer_(new QTimer(this)),
      actions_(*this),
      window_target_(std::make_unique<WindowTarget>(*this)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(ToQString(std::u16string_view(kProgramName)));
  QFont font(QStringLiteral("Segoe UI"));
  font.setPointSize(9);
  setFont(font);
  resize(kDesignedWidth, kDesignedHeight);
  // From here on the culture holds a value; the date handlers and the new-document defaults
  // dereference it without a test.
  if (!options_.culture) options_.culture = CurrentCulture();
  // A flat light palette: white pages, a light grey frame.
  setStyleSheet(
      QStringLiteral("QMainWindow { background: #f3f3f3; }"
                     "#qwRibbon { background: #ffffff; }"
                     "QTabBar::tab { padding: 4px 12px; border: none; background: #ffffff; }"
                     "QTabBar::tab:selected { color: #185abd; border-bottom: 2px solid #185abd; }"
                     "QToolButton { border: 1px solid transparent; padding: 1px; }"
                     "QToolButton:hover { background: #e5f1fb; border-color: #cce4f7; }"
                     "QToolButton:checked { background: #cce4f7; border-color: #99c9ef; }"
                     "QStatusBar { background: #f3f3f3; }"));

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ribbon_);
  centre_ = new QWidget(central);
  centre_->setObjectName(QStringLiteral("EditingControlSlot"));
  centre_->setLayout(new QVBoxLayout);
  centre_->layout()->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(centre_, 1);
  setCentralWidget(central);

  own_prompts_ = std::make_unique<WindowPrompts>(this);
  date_time_dialog_ = new DateTimeDialog(this);
  AboutBoxTexts about;
  about.version = Utf8ToUtf16(kAppShortVersion);
  about.contact_mail = Utf8ToUtf16(options_.settings.ReadString("Server", "ContactMail", ""));
  about.web = Utf8ToUtf16(options_.settings.ReadString("Server", "Web", ""));
  about_box_ = new AboutBox(this, about);
  // The about box's callbacks come from its own event handling, so each wraps its work in Guarded
  // to turn an exception into a message.
  about_box_->on_contact_clicked = [this](const std::u16string& address) {
    Guarded([this, &address] { AboutMailClicked(address); });
  };
  about_box_->on_web_clicked = [this](const std::u16string& address) {
    Guarded([this, &address] { AboutWebClicked(address); });
  };

  settings_window_ = new qw::SettingsDialog(this);
  // The load and its confirmation share one guard: when the load throws, the failure is shown and
  // the confirmation is skipped.
  settings_window_->on_add = [this] {
    Guarded([this] {
      NactiVlastniSlovnik();
      ShowMessage(messages_.Text(MessageId::MsgDictionaryAdded));
    });
  };
  // Without a spell checker dictionaries_ stays null, and the code that uses it tests for that. An
  // empty folder or word list in the options falls back to the data folder's "Dictionaries" or the
  // default user list.
  if (options_.spell_checker != nullptr) {
    dictionaries_ = std::make_unique<WindowDictionaries>(
        *options_.spell_checker,
        options_.dictionary_folder.empty() ? options_.data_folder / "Dictionaries"
                                           : options_.dictionary_folder,
        options_.user_word_list.empty() ? DefaultUserWordList() : options_.user_word_list);
    dictionaries_->SetUpDesignItems();
  }

  BuildActions();
  BindRibbon();
  // Checking as you type starts on, and its switch pressed.
  if (QAction* spelling = ribbon_->Item(QStringLiteral("bZobrazeniPravopis"))) {
    // setChecked does not emit triggered, so presetting the switch does not run its handler.
    spelling->setCheckable(true);
    spelling->setChecked(true);
  }
  BuildStatusBar();

  failure_sink_ = std::make_unique<EventFailureSinkScope>(
      [this](const std::u16string& text) { ShowEventFailure(text); });

  // A single shot with interval 0 fires from the event loop, after the handler that started it has
  // returned, so a burst of events costs one pass.
  idle_timer_->setSingleShot(true);
  idle_timer_->setInterval(0);
  connect(idle_timer_, &QTimer::timeout, this, [this] { RunIdlePass(); });
  // Installed on the application object, so that input in the dialogs and in the ribbon's boxes is
  // seen too, not just the window's own.
  qApp->installEventFilter(this);
  // Another program may copy while the window waits: Paste follows what the clipboard holds.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          [this] { ScheduleIdlePass(); });
}

MainWindow::~MainWindow() {
  // The sink goes first, since its callback uses this window. The event filter must also be gone
  // before the members are destroyed, as it starts the idle timer.
  failure_sink_.reset();
  qApp->removeEventFilter(this);
  // Destroying a std::thread that is still joinable ends the process, so the report is waited for.
  // Closing can therefore take as long as its request.
  if (usage_report_.joinable()) usage_report_.join();
  // The actions must not keep the control they were bound to.
  if (control_) {
    for (const auto& action : actions_.Actions()) action->TargetDestroyed(*control_);
    // The table styles action is held outside actions_, so the loop above does not reach it.
    if (table_styles_gallery_) table_styles_gallery_->TargetDestroyed(*control_);
  }
}

void MainWindow::BuildActions() {
  for (const ActionClass& action_class : ActionClasses()) {
    actions_.Add(CreateGalleryAction(action_class));
  }
  // The names must be in the action catalogue, as the pointer from FindActionClass is dereferenced
  // at once. The suffix is needed because actions_ is searched by name.
  for (std::string_view name : kTwiceHeldActions) {
    std::unique_ptr<BasicAction> second = CreateAction(*FindActionClass(name));
    second->SetName(std::string(name) + std::string(kSecondSuffix));
    actions_.Add(std::move(second));
  }
  // Lets the galleries and the paste entries follow each update that the action list announces.
  actions_.on_update = [this] { ActionList1Update(); };

  // The keys must match the handler names in the ribbon's tables letter for letter, odd spellings
  // included. RunHandler looks them up at the click, so a name missing here shows as an item that
  // does nothing.
  handlers_ = {
      {"BSouborNovyClick", [this] { BSouborNovyClick(); }},
      {"acOtevritExecute", [this] { AcOtevritExecute(); }},
      {"BSouborUlozitClick", [this] { BSouborUlozitClick(); }},
      {"BSouborUlozitJakoClick", [this] { BSouborUlozitJakoClick(); }},
      {"bSouborUlozitjakoPDFClick", [this] { BSouborUlozitjakoPDFClick(); }},
      {"bZalozkaDomuSchrankaKopirovatFormatClick",
       [this] { BZalozkaDomuSchrankaKopirovatFormatClick(); }},
      {"bDomuPismoSmazatFormatClick", [this] { ClearFormatting(); }},
      {"bDomuSchrankaVlozitJakoObrazekClick", [this] { InsertClipboardTextAsImage(); }},
      {"bSouborSchrankaJakoProstyTextClick", [this] { VlozitProstyText(); }},
      {"ZalozkaDomuPismoCaptionButtons0Click",
       [this] {
         RunAction(std::string("RichEditControlShowFontForm") + std::string(kSecondSuffix));
       }},
      {"ZalozkaDomuOdstavecCaptionButtons0Click",
       [this] { RunAction("RichEditControlShowParagraphForm"); }},
      {"bVlozitDatumClick", [this] { BVlozitDatumClick(); }},
      {"bVlozitCasClick", [this] { BVlozitCasClick(); }},
      {"bVlozitDatumCasClick", [this] { BVlozitDatumCasClick(); }},
      {"bZobrazeni1Click", [this] { BZobrazeni1Click(); }},
      {"bZobrazeniJednastrankaClick", [this] { BZobrazeniJednastrankaClick(); }},
      {"bZobrazeniNekolikStranekClick", [this] { BZobrazeniNekolikStranekClick(); }},
      {"bZobrazeniSirkaStrankyClick", [this] { BZobrazeniSirkaStrankyClick(); }},
      {"bNapovedaPrejitNaWebClick", [this] { BNapovedaPrejitNaWebClick(); }},
      {"bNapovedaKontrolaNoveVerzeClick", [this] { BNapovedaKontrolaNoveVerzeClick(); }},
      {"BNapovedaCoJeNovehoClick", [this] { BNapovedaCoJeNovehoClick(); }},
      {"bNapovedaOAplikaciClick", [this] { BNapovedaOAplikaciClick(); }},
      {"bSouborOdeslatJakoPrilohuClick", [this] { OdeslatJakoPrilohu(); }},
      {"bSouborOdeslatJakoTeloMailuClick", [this] { BSouborOdeslatJakoTeloMailuClick(); }},
      {"bSouborPredvolbyNastaveniClick", [this] { BSouborPredvolbyNastaveniClick(); }},
      {"bZobrazeniPravopisClick", [this] { BZobrazeniPravopisClick(); }},
  };
  // Each ready-made button's handler inserts that button's caption.
  for (const RibbonItemRow& row : RibbonItems()) {
    if (row.binding != RibbonBinding::Handler || !IsReadyMadeHandler(row.runs)) continue;
    // Keyed by the handler's name, but it remembers the item's name, from which VlozitHotovyZnak
    // finds the text. Two items naming the same handler would both insert the text of the later
    // row.
    handlers_[std::string(row.runs)] = [this, name = row.name] { VlozitHotovyZnak(name); };
  }
}

bool MainWindow::IsDeliveredElsewhere(std::string_view handler) {
  return DeliveredElsewhere().contains(handler);
}

// Goes through the item table twice, first for the pictures and then for the behaviour, and binds
// the menu entries, caption buttons and galleries after that. BuildActions must have run: the
// actions are looked up now and kept by reference in the connections.
void MainWindow::BindRibbon() {
  // Pictures from the desktop's icon theme; without a desktop, the theme the program ships with.
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
    QIcon::setThemeName(QStringLiteral("Adwaita"));
  }
  // Platforms without a desktop theme look in Qt's resources alone: add the system's folders.
  QStringList search = QIcon::themeSearchPaths();
  for (const QString& data :
       QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    const QString folder = data + QStringLiteral("/icons");
    // The search path belongs to the whole process, so a folder already listed is not added a
    // second time.
    if (!search.contains(folder)) search << folder;
  }
  QIcon::setThemeSearchPaths(search);
  // Maps the name in a row's runs column to an icon name of the theme, from the "Icons" section.
  const IniFile icons = [this] {
    IniFile ini;
    ini.Parse(ReadSmallTextFile(options_.data_folder / "ribbon-icons.ini", kMaxSettingsFileBytes));
    return ini;
  }();
  for (const RibbonItemRow& row : RibbonItems()) {
    const std::string icon = icons.ReadString("Icons", row.runs, "");
    QAction* item = ribbon_->Item(ToQString(row.name));
    // Colour galleries get no picture here; they are just switched to show no caption.
    if (auto* gallery = ribbon_->ColorGallery(ToQString(row.name))) {
      gallery->setToolButtonStyle(Qt::ToolButtonIconOnly);
      continue;
    }
    // A drawn glyph wins over the theme's icon. An item with neither skips the style change below,
    // as it would otherwise show neither a picture nor a caption.
    const QIcon glyph = GlyphIcon(row.runs);
    if (item != nullptr && !glyph.isNull()) {
      item->setIcon(glyph);
    } else if (item != nullptr && !icon.empty()) {
      item->setIcon(QIcon::fromTheme(QString::fromStdString(icon)));
    } else {
      continue;
    }
    // A small button with a picture and no caption of its own shows the picture alone.
    auto* button = qobject_cast<QToolButton*>(ribbon_->ItemWidget(ToQString(row.name)));
    if (button != nullptr && row.caption.empty() &&
        button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) {
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
  }
  // Holds the action classes already bound to an item, by which a repeated row is recognised
  // below.
  std::set<std::string_view> bound_once;
  auto bind_action = [this](QAction* item, BasicAction& action) {
    // Copies the action's state to its item, once right away and again whenever the action
    // announces a change. setChecked does not emit triggered, so a refresh cannot execute the
    // action. An empty caption leaves the item's present text in place.
    auto refresh = [item, &action] {
      item->setEnabled(action.Enabled());
      item->setVisible(action.Visible());
      if (item->isCheckable()) item->setChecked(action.Checked());
      if (!action.Caption().empty()) item->setText(ToQString(action.Caption()));
      item->setToolTip(ToQString(action.Hint()));
    };
    action.changed.Add(refresh);
    refresh();
    // The pass is scheduled after a failed command too, since Guarded has reported the exception
    // and returned.
    connect(item, &QAction::triggered, this, [this, &action] {
      Guarded([&action] { action.Execute(); });
      ScheduleIdlePass();
    });
  };

  for (const RibbonItemRow& row : RibbonItems()) {
    const QString name = ToQString(row.name);
    if (row.binding == RibbonBinding::Action) {
      // The second item of a class held twice takes the second object.
      std::string action_name(row.runs);
      // insert reports false for a class seen before. The first item of
      // RichEditControlShowFontForm takes the object of that name, the second the one ending in
      // "#2". A repeated class outside kTwiceHeldActions shares its one object between the items.
      if (!bound_once.insert(row.runs).second &&
          std::find(kTwiceHeldActions.begin(), kTwiceHeldActions.end(), row.runs) !=
              kTwiceHeldActions.end()) {
        action_name += kSecondSuffix;
      }
      BasicAction* action = actions_.Find(action_name);
      // A row whose action is not in the list leaves its item unbound instead of stopping the
      // loop.
      if (action == nullptr) continue;
      if (QComboBox* combo = ribbon_->Combo(name)) {
        // An action bound to a box must implement IActionValue, as the user's choice is handed
        // over through that interface.
        auto* value = dynamic_cast<IActionValue*>(action);
        // Shows the action's value in the box: a text as it stands, a number in its short form, so
        // that 11.0 appears as 11 and 10.5 as 10.5, and any other kind of value as an empty box.
        struct ComboClient final : IActionValueClient {
          QComboBox* combo;
          void SetActionValue(const ActionValue& v) override {
            if (const auto* text = std::get_if<std::u16string>(&v)) {
              combo->setEditText(ToQString(*text));
            } else if (const auto* d = std::get_if<double>(&v)) {
              combo->setEditText(QString::number(*d));
            } else {
              combo->setEditText(QString());
            }
          }
        };
        auto* client = new ComboClient;
        client->combo = combo;
        action->AddValueClient(client);
        // The client is allocated for this box and freed by its destroyed signal.
        connect(combo, &QObject::destroyed, combo, [client] { delete client; });
        // A box bound to any other action is filled with the font sizes, so a new kind of box
        // needs a case of its own here.
        if (row.runs == "RichEditControlChangeFontName") {
          combo->setMaxVisibleItems(20);
          combo->addItems(QFontDatabase::families());
        } else {
          for (std::u16string_view size : RibbonFontSizes()) combo->addItem(ToQString(size));
        }
        // Adding items to an empty combo box selects the first one. The text is cleared so that
        // the box does not name a font or size before the action has given one.
        combo->setEditText(QString());
        // A value taken from the box hands the keyboard back to the page, so that typing goes on
        // where it stopped.
        auto commit = [this, combo, value] {
          // Text that is empty after trimming is sent as std::monostate. Anything else is sent as
          // a string, sizes included: "12" from the size box arrives as text, not as a number.
          Guarded([combo, value] {
            const QString text = combo->currentText().trimmed();
            if (text.isEmpty()) {
              value->SetValueFromVariant(std::monostate{});
            } else {
              value->SetValueFromVariant(FromQString(text));
            }
          });
          if (control_) control_->SetFocus();
        };
        // textActivated comes from the user's choice and not from setEditText, so a value shown by
        // the client is not sent back to the action.
        connect(combo, &QComboBox::textActivated, this, commit);
        action->changed.Add([combo, action] { combo->setEnabled(action->Enabled()); });
        combo->setEnabled(action->Enabled());
        continue;
      }
      if (RibbonColorGallery* gallery = ribbon_->ColorGallery(name)) {
        auto* value = dynamic_cast<IActionValue*>(action);
        struct GalleryClient final : IActionValueClient {
          RibbonColorGallery* gallery;
          // An int32_t changes the colour; for any other kind of value the gallery keeps the
          // colour it has.
          void SetActionValue(const ActionValue& v) override {
            if (const auto* i = std::get_if<int32_t>(&v)) {
              gallery->SetColorValue(static_cast<uint32_t>(*i));
            }
          }
        };
        auto* client = new GalleryClient;
        client->gallery = gallery;
        action->AddValueClient(client);
        connect(gallery, &QObject::destroyed, gallery, [client] { delete client; });
        gallery->on_color_chosen = [this, value](uint32_t color) {
          // The 32 bits of the colour travel as a signed integer and survive the round trip:
          // 0xFFFF0000 is passed as -65536, and the client's cast gives 0xFFFF0000 again.
          Guarded([value, color] { value->SetValueFromVariant(static_cast<int32_t>(color)); });
          ScheduleIdlePass();
        };
        QAction* item = ribbon_->Item(name);
        // The tooltip and the checked state are left out here, unlike for ordinary items. The
        // colour itself arrives through the client, not through this callback.
        action->changed.Add([item, action] {
          item->setEnabled(action->Enabled());
          item->setVisible(action->Visible());
          if (!action->Caption().empty()) item->setText(ToQString(action->Caption()));
        });
        continue;
      }
      bind_action(ribbon_->Item(name), *action);
    } else if (row.binding == RibbonBinding::Handler) {
      QAction* item = ribbon_->Item(name);
      const std::string handler(row.runs);
      // The item is disabled before it is connected to anything, so that it cannot be clicked to
      // no effect.
      if (IsDeliveredElsewhere(handler)) {
        item->setEnabled(false);
        continue;
      }
      // The connection keeps its own copy of the name, and the handler is looked up at each click.
      // The handlers are thus reached even if the table changes after binding.
      connect(item, &QAction::triggered, this, [this, handler] {
        RunHandler(handler);
        ScheduleIdlePass();
      });
    }
  }
  for (const RibbonMenuEntryRow& entry : RibbonMenuEntries()) {
    const std::string handler(entry.handler);
    connect(ribbon_->Item(ToQString(entry.name)), &QAction::triggered, this, [this, handler] {
      RunHandler(handler);
      ScheduleIdlePass();
    });
  }
  // A caption button is found in the ribbon under its handler's name, whereas the menu entries
  // above have names of their own.
  for (const RibbonCaptionButtonRow& button : RibbonCaptionButtons()) {
    const std::string handler(button.handler);
    connect(ribbon_->Item(ToQString(button.handler)), &QAction::triggered, this, [this, handler] {
      RunHandler(handler);
      ScheduleIdlePass();
    });
  }
  BindGalleries();
}

void MainWindow::BuildStatusBar() {
  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("qwRibbonStatusBar"));
  // The first label takes the free width and pushes the four others to the right. The keyboard
  // label is a permanent widget, which temporary messages do not cover.
  bar->addWidget(new QLabel(bar), 1);
  for (int i = 0; i < 4; ++i) bar->addWidget(new QLabel(bar));
  keyboard_state_ = new QLabel(bar);
  keyboard_state_->setObjectName(QStringLiteral("KeyboardState"));
  bar->addPermanentWidget(keyboard_state_);
  setStatusBar(bar);
}

// Takes ownership of the control. The actions must let go of the old control, and the layout must
// drop its widget, before the assignment destroys it. A null control is accepted and leaves the
// window without one, which is why the handlers test control_.
void MainWindow::InstallEditingControl(std::unique_ptr<EditingControlHost> control) {
  if (control_) {
    for (const auto& action : actions_.Actions()) action->TargetDestroyed(*control_);
    if (table_styles_gallery_) table_styles_gallery_->TargetDestroyed(*control_);
    centre_->layout()->removeWidget(control_->Widget());
  }
  control_ = std::move(control);
  if (!control_) return;
  centre_->layout()->addWidget(control_->Widget());
  // The design's zoom of the print layout.
  control_->SetPrintLayoutZoom(kDesignPrintLayoutZoom, std::nullopt);
  // True lets the control close its document. While AfterSaveQuestion runs, the flag is off and
  // the answer is true without a second question.
  control_->on_document_closing = [this] { return !ask_on_close_ || ConfirmSaveChanges(); };
  control_->on_document_loaded = [this] {
    Guarded([this] {
      // The control knows the name of what it loaded, so the path is read back from it instead of
      // being set by whoever started the load.
      current_document_path_ = control_->CurrentFileName();
      // A new document has no file to name.
      if (current_document_path_.empty()) {
        UpdateCaption();
      } else {
        SetLoadedCaption();
      }
      TellUnkeptContent();
    });
  };
  control_->on_modified_changed = [this] { Guarded([this] { UpdateCaption(); }); };
  control_->on_file_name_changed = [this] {
    Guarded([this] {
      current_document_path_ = control_->CurrentFileName();
      UpdateCaption();
    });
  };
  control_->on_selection_changed = [this] { Guarded([this] { OnSelectionChanged(); }); };
  control_->on_mouse_up = [this] { Guarded([this] { OnMouseUp(); }); };
  control_->on_key_down = [this] { OnKeyDown(); };
  // A pass is needed for the actions to take their state from the new control.
  ScheduleIdlePass();
}

// A focused control is listed before the window, an unfocused one after it. The control appears at
// most once, and the window is listed in either case.
std::vector<ActionTarget*> MainWindow::ActionTargets() {
  std::vector<ActionTarget*> targets;
  if (control_ && control_->Focused()) targets.push_back(control_.get());
  targets.push_back(window_target_.get());
  if (control_ && !control_->Focused()) targets.push_back(control_.get());
  return targets;
}

// Shows a std::exception as a message and returns normally; other thrown types pass on to the
// caller. The steps of the work after the throw are skipped, so a failed save command, for
// example, leaves the path and caption untouched.
void MainWindow::Guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    ShowFailure(Utf8ToUtf16(error.what()));
  }
}

void MainWindow::ShowMessage(const std::u16string& text) { Prompts().ShowMessage(text); }

// Keeps failure boxes from stacking up. An open box runs an event loop of its own in which another
// handler may fail; that text is then handed to the queue. The flag is cleared by Finally, so it
// is reset even if showing the box throws.
void MainWindow::ShowFailure(const std::u16string& text) {
  if (failure_shown_) {
    ShowEventFailure(text);
    return;
  }
  failure_shown_ = true;
  const Finally shown([this] { failure_shown_ = false; });
  ShowMessage(text);
}

void MainWindow::ShowEventFailure(const std::u16string& text) {
  // A text already waiting or on the screen is not queued again: a paint handler that fails at
  // each repaint brings one box, not one for each paint.
  if (std::find(waiting_failures_.begin(), waiting_failures_.end(), text) !=
      waiting_failures_.end())
    return;
  waiting_failures_.push_back(text);
  // Queued, so that no box opens inside the paint or key handler that failed; the call is safe
  // from any thread.
  QMetaObject::invokeMethod(
      this,
      [this, text] {
        if (failure_shown_) {
          // Asked again once the open box has closed.
          QTimer::singleShot(100, this, [this, text] {
            // The text must leave the list before the retry, or the test for duplicates would drop
            // it and it would not be shown at all.
            std::erase(waiting_failures_, text);
            ShowEventFailure(text);
          });
          return;
        }
        // The text stays listed while its box is open and is released afterwards, so the same
        // failure can be reported again later.
        const Finally forget([this, &text] { std::erase(waiting_failures_, text); });
        ShowFailure(text);
      },
      Qt::QueuedConnection);
}

// Prompts given in the options take the place of the window's own boxes. The opener and the clock
// below follow the same pattern, with the system's as the fallback.
IWindowPrompts& MainWindow::Prompts() {
  return options_.prompts != nullptr ? *options_.prompts : *own_prompts_;
}

IDesktopOpener& MainWindow::Opener() const {
  return options_.opener != nullptr ? *options_.opener : SystemDesktopOpener();
}

LocalDateTime MainWindow::Now() const {
  return options_.clock ? options_.clock() : SystemLocalDateTime();
}

std::string MainWindow::ServerSetting(std::string_view key) const {
  return options_.settings.ReadString("Server", key, "");
}

// The result tells whether the name is known, not whether the work succeeded: a handler that
// throws has been reported by Guarded and still gives true.
bool MainWindow::RunHandler(std::string_view handler) {
  const auto it = handlers_.find(handler);
  if (it == handlers_.end()) return false;
  Guarded(it->second);
  return true;
}

// Not guarded itself: an exception reaches the caller, so the steps that follow the command there
// are skipped too. An unknown name does nothing.
void MainWindow::RunAction(std::string_view name) {
  if (BasicAction* action = actions_.Find(name)) action->Execute();
}

// While a pass is pending, further calls change nothing; they do not restart the timer.
void MainWindow::ScheduleIdlePass() {
  if (!idle_timer_->isActive()) idle_timer_->start();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // windowHandle is null until the native window exists. The watched object is not null, so the
  // first test fails until then and the handle is not dereferenced.
  if (QWindow* handle = windowHandle();
      watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
    handle->removeEventFilter(this);
    if (!isActiveWindow()) activateWindow();
    return QMainWindow::eventFilter(watched, event);
  }
  // Key presses, mouse releases and focus changes can alter what the actions allow. The filter
  // just watches: the result is left to the base class, so that the events still reach their
  // receivers.
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
      ScheduleIdlePass();
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

// Both steps share one guard: if updating the actions throws, the lock keys keep their text until
// the next pass.
void MainWindow::RunIdlePass() {
  Guarded([this] {
    actions_.UpdateActions();
    UpdateKeyboardState();
  });
}

// Joins the keys that are on with spaces and, with a control present, adds the typing mode: caps
// and num lock on while inserting give "CAPS NUM INS".
void MainWindow::UpdateKeyboardState() {
  const KeyboardLocks locks = ReadKeyboardLocks();
  QStringList parts;
  if (locks.caps) parts << QStringLiteral("CAPS");
  if (locks.num) parts << QStringLiteral("NUM");
  if (locks.scroll) parts << QStringLiteral("SCRL");
  if (control_) parts << (control_->Overtype() ? QStringLiteral("OVR") : QStringLiteral("INS"));
  keyboard_state_->setText(parts.join(QLatin1Char(' ')));
}

// Prepares the window before it is shown and returns whether the program may go on. False comes
// after a message and with terminated_ set, for an extension that is not supported or a load that
// fails. A path that is no regular file, for example one that does not exist, leads to a new
// document instead.
bool MainWindow::FormCreate(const std::optional<std::u16string>& document_path) {
  ask_on_close_ = true;
  options_.settings.CreateFolder();
  NactiINI();
  // The saved language speaks from the first message on: a document that cannot be opened is
  // reported in it, not in the designed Czech.
  if (const LanguageRow* language =
          FindLanguage(options_.settings.ReadString("Settings", "SelectedRadio", ""))) {
    ApplyLanguage(*language);
  }
  // Sent only while the user's stored answer allows it (asked after the first showing).
  if (options_.settings.ReadString("Settings", "UsageReport", "") == "1") SendTelemetryAsync();
  current_document_path_ = document_path.value_or(std::u16string());
  std::error_code error;
  const std::filesystem::path path(Utf16ToUtf8(current_document_path_));
  // The overload with an error_code does not throw: a path that cannot be examined counts as no
  // regular file.
  if (!current_document_path_.empty() && std::filesystem::is_regular_file(path, error)) {
    const std::u16string extension = Utf8ToUtf16(path.extension().string());
    const std::optional<RichEditDocumentFormat> format = FormatByExtension(extension);
    if (!format.has_value()) {
      ShowMessage(messages_.Text(MessageId::MsgUnsupportedFormat) + u" " + extension);
      terminated_ = true;
      return false;
    }
    // Caught here and not left to Guarded, because a failure must also set terminated_ and make
    // the function return false.
    try {
      if (!control_) throw std::runtime_error("The editing control is missing.");
      // A copy: the control's events set the path while the load still reads the name.
      const std::u16string document = current_document_path_;
      control_->LoadDocument(document, *format);
      current_document_path_ = control_->CurrentFileName();
      SetLoadedCaption();
    } catch (const std::exception& failure) {
      ShowMessage(messages_.Text(MessageId::MsgLoadFailed) + u" " + Utf8ToUtf16(failure.what()));
      terminated_ = true;
      return false;
    }
    return true;
  }
  // Clearing the path keeps the name of a file that was not opened out of the caption and out of
  // the save question.
  current_document_path_.clear();
  ApplyNewDocumentDefaults();
  setWindowTitle(ToQString(std::u16string_view(kProgramName)));
  return true;
}

// The layout depends on the country of the culture. FormCreate and the New command both come
// through here, so that a new document looks the same either way.
void MainWindow::ApplyNewDocumentDefaults() {
  if (!control_) return;
  NastavitVychoziRozlozeniNovehoDokumentu(*control_, IsoCountry(*options_.culture));
}

// Reads the placement and the unit of measurement. The present geometry is the default for each
// number, so without stored values the window keeps its designed size.
void MainWindow::NactiINI() {
  const SettingsFile& ini = options_.settings;
  const QRect current = geometry();
  const int width = ini.ReadInteger("Window", "Width", current.width());
  const int height = ini.ReadInteger("Window", "Height", current.height());
  const int top = ini.ReadInteger("Window", "Top", current.top());
  const int left = ini.ReadInteger("Window", "Left", current.left());
  const int state = ini.ReadInteger("Window", "WindowState", 0);
  const std::string units = ini.ReadString("Settings", "Units", "cm");
  if (control_) {
    // A unit other than these three matches no line and leaves the control's own unit in force.
    if (units == "cm") control_->SetMeasurementUnit(RichEditDocumentUnit::Centimeter);
    if (units == "mm") control_->SetMeasurementUnit(RichEditDocumentUnit::Millimeter);
    if (units == "inch") control_->SetMeasurementUnit(RichEditDocumentUnit::Inch);
  }
  if (state == 0) {
    // Only the size is taken: the window opens centred on the primary screen. A size no screen
    // has gives the designed one.
    const int w = width >= 100 && width <= 32767 ? width : current.width();
    const int h = height >= 100 && height <= 32767 ? height : current.height();
    // The stored position is replaced by the centred one right below: on a screen of 1920 by 1080,
    // a window of 1190 by 736 moves to 365, 172.
    setGeometry(left, top, w, h);
    start_maximized_ = false;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move((screen.width() - w) / 2, (screen.height() - h) / 2);
  } else {
    // 2 maximizes; any other value keeps the designed state, which is maximized too.
    start_maximized_ = true;
  }
}

// Relies on NactiINI having chosen between the two states, so FormCreate must come first. The
// focus is set after the show, since the show itself may give it to another widget.
void MainWindow::ShowAsPlaced() {
  if (start_maximized_) {
    showMaximized();
  } else {
    showNormal();
  }
  // The user types into the page from the start, not into the first box of the ribbon.
  activateWindow();
  if (control_) control_->SetFocus();
  // The X server refuses the keyboard to a window not yet on screen, which it is not right after
  // the show; where no window manager hands it over, the window asks again once it is exposed.
  if (QWindow* handle = windowHandle(); handle != nullptr && !handle->isExposed()) {
    handle->installEventFilter(this);
  }
}

void MainWindow::UlozINI() {
  const SettingsFile& ini = options_.settings;
  const bool normal = !isMaximized() && !isMinimized();
  // A maximized or minimized window writes no geometry, so the size stored from an earlier normal
  // state survives.
  if (normal) {
    const QRect g = geometry();
    ini.WriteInteger("Window", "Width", g.width());
    ini.WriteInteger("Window", "Height", g.height());
    ini.WriteInteger("Window", "Top", g.top());
    ini.WriteInteger("Window", "Left", g.left());
  }
  // The unit comes from the control and not from the settings dialog, so a change made elsewhere
  // is stored too. Without a control it is stored as cm.
  const RichEditDocumentUnit unit =
      control_ ? control_->MeasurementUnit() : RichEditDocumentUnit::Centimeter;
  ini.WriteString("Settings", "Units",
                  unit == RichEditDocumentUnit::Inch         ? "inch"
                  : unit == RichEditDocumentUnit::Millimeter ? "mm"
                                                             : "cm");
  // NactiINI reads this back at the next start: 0 restores the size, while 1 and 2 both open the
  // window maximized.
  ini.WriteInteger("Window", "WindowState", isMaximized() ? 2 : isMinimized() ? 1 : 0);
  ini.WriteInteger("Settings", "UnitsIndex", settings_dialog_.units_index);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_once_) return;
  // Set before FormShow runs, so that a show event arriving while it works does not start it
  // again.
  shown_once_ = true;
  Guarded([this] { FormShow(); });
  ScheduleIdlePass();
}

// Finishes the start at the first showing. The stored settings go into settings_dialog_ and by
// Fill into the settings window. This must come before NactiVlastniSlovnik, which reads the
// dictionary paths back from that window.
void MainWindow::FormShow() {
  const SettingsFile& ini = options_.settings;
  ini.CreateFolder();
  settings_dialog_.selected_radio = ini.ReadString("Settings", "SelectedRadio", "");
  settings_dialog_.custom_dictionary = ini.ReadBool("Settings", "VlastniSlovnik", false);
  settings_dialog_.dic_path = ini.ReadString("Settings", "CestaDic", "");
  settings_dialog_.aff_path = ini.ReadString("Settings", "CestaAff", "");
  settings_dialog_.dictionary_language = ini.ReadString("Settings", "VlastniSlovnikJazyk", "");
  settings_window_->Fill(settings_dialog_);
  if (const LanguageRow* language = FindLanguage(settings_dialog_.selected_radio)) {
    // FormCreate may have applied this language already; the test saves reading its files a second
    // time.
    if (applied_language_ != language->code) ApplyLanguage(*language);
    // The language's own dictionary is loaded only without a custom one, which is loaded in its
    // place below.
    if (!settings_dialog_.custom_dictionary && dictionaries_) {
      dictionaries_->LoadLanguage(language->code);
    }
  }
  if (settings_dialog_.custom_dictionary) NactiVlastniSlovnik();
  ribbon_->SetActiveTab(QStringLiteral("ZalozkaDomu"));
  // These three tabs depend on the selection; OnSelectionChanged shows them once it lies in a
  // table, header or footer.
  ribbon_->SetTabVisible(QStringLiteral("ZalozkaNavrhTabulky"), false);
  ribbon_->SetTabVisible(QStringLiteral("ZalozkaRozlozeniTabulky"), false);
  ribbon_->SetTabVisible(QStringLiteral("ZalozkaZahlaviZapati"), false);
  // The question waits until the window stands on the screen.
  QTimer::singleShot(0, this, [this] { Guarded([this] { AskUsageReportConsent(); }); });
}

// The galleries come after the texts: their captions are fetched through Str when the refresh
// functions run, so an earlier call would bring back the previous language.
void MainWindow::ApplyLanguage(const LanguageRow& language) {
  localizer_ = qw::ApplyLanguage(language, options_.data_folder, *this, messages_);
  applied_language_ = language.code;
  for (const std::function<void()>& refresh : gallery_captions_) refresh();
  for (const auto& [gallery, action] : galleries_) {
    static_cast<ILocalizerListener*>(action)->TranslationChanged();
  }
}

// Offers the key to the dialogs first, then to the tabs, the groups and the items, and stops at
// the first that knows it. The order decides when two parts share a name. A key that none of them
// knows is dropped silently.
void MainWindow::SetCaption(std::string_view key, std::u16string_view caption) {
  const QString name = ToQString(key);
  const QString text = ToQString(caption);
  // The date-and-time dialog's cancel button shares its name and text with the settings dialog's.
  if (date_time_dialog_->SetCaption(key, caption) && key != "bStorno") return;
  if (about_box_->SetCaption(key, caption)) return;
  if (settings_window_->SetCaption(key, caption)) return;
  for (int i = 0; i < ribbon_->TabCount(); ++i) {
    if (ribbon_->TabName(i) == name) {
      ribbon_->SetTabCaption(name, text);
      return;
    }
  }
  if (RibbonGroup* group = ribbon_->Group(name)) {
    group->SetCaption(text);
    return;
  }
  if (QAction* item = ribbon_->Item(name)) item->setText(text);
}

// Adds the galleries to their groups and links each with the action that fills it.
// ActionList1Update and ApplyLanguage later work from the lists built here.
void MainWindow::BindGalleries() {
  // The picture galleries beside the items of their groups, each filled by its action.
  struct GalleryRow {
    const char* group;
    const char* name;
    const char* action;
    CommandStringId caption;
  };
  static constexpr std::array<GalleryRow, 4> kGalleries = {{
      {"ZalozkaNavrhTabulkyStyl", "gNavrhTabulkyStyly", "RichEditControlTableStylesGallery",
       CommandStringId::RichEditCommandTableStylesGalleryCaption},
      {"ZalozkaDomuStyly", "gDomuRychleStyly", "RichEditControlQuickStylesGallery",
       CommandStringId::RichEditCommandQuickStylesGalleryCaption},
      {"ZalozkaRozlozeniStrankyVzhledStranky", "gRozlozeniStrankyVelikost",
       "RichEditControlPaperSizeGallery", CommandStringId::RichEditCommandPaperSizeGalleryCaption},
      {"ZalozkaRozlozeniStrankyVzhledStranky", "gRozlozeniStrankyOkraje",
       "RichEditControlPageMarginsGallery",
       CommandStringId::RichEditCommandPageMarginsGalleryCaption},
  }};
  // Held by the window and not by actions_, so its target must be updated in UpdateGalleries, and
  // released both in the destructor and when the control is replaced.
  table_styles_gallery_ = std::make_unique<RichEditControlTableStylesGallery>(
      *FindActionClass("RichEditControlTableStylesGallery"));
  for (const GalleryRow& row : kGalleries) {
    auto* action =
        std::string_view(row.action) == "RichEditControlTableStylesGallery"
            ? table_styles_gallery_.get()
            : dynamic_cast<RichEditControlCustomGalleryAction*>(actions_.Find(row.action));
    // A row whose action is not found, or for which the ribbon makes no gallery, is skipped; the
    // rest are still set up.
    if (action == nullptr) continue;
    RibbonGallery* gallery = ribbon_->AddGallery(
        QString::fromLatin1(row.group), QString::fromLatin1(row.name), ToQString(Str(row.caption)));
    if (gallery == nullptr) continue;
    // The caption follows the language, as the items' captions do.
    gallery_captions_.emplace_back(
        [gallery, caption = row.caption] { gallery->setText(ToQString(Str(caption))); });
    gallery->SetClient(action);
    gallery->setEnabled(action->Enabled());
    // The value is captured by reference, which is sound because Guarded runs the work before the
    // callback returns.
    gallery->on_item_clicked = [this, action](const ActionValue& value) {
      Guarded([action, &value] { action->SetGalleryValue(value); });
      ScheduleIdlePass();
    };
    galleries_.emplace_back(gallery, action);
  }
}

void MainWindow::UpdateGalleries() {
  // control_ may be null, and the action is then given a null target. The guard keeps a failure
  // here from stopping the refresh of the galleries below.
  if (table_styles_gallery_) {
    Guarded([this] { table_styles_gallery_->UpdateTarget(control_.get()); });
  }
  for (const auto& [gallery, action] : galleries_) {
    gallery->setEnabled(action->Enabled());
    gallery->UpdateFromClient();
  }
}

void MainWindow::ActionList1Update() {
  UpdateGalleries();
  // The paste-as entries follow the paste button.
  const bool paste = ribbon_->Item(QStringLiteral("bVlozit"))->isEnabled();
  ribbon_->Item(QStringLiteral("bDomuSchrankaVlozitJakoObrazek"))->setEnabled(paste);
  ribbon_->Item(QStringLiteral("bSouborSchrankaJakoProstyText"))->setEnabled(paste);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Starts as false: if the query throws, the failure is shown and the window stays open with the
  // document still in it.
  bool may_close = false;
  Guarded([&] { may_close = FormCloseQuery(); });
  if (!may_close) {
    event->ignore();
    return;
  }
  // A failure to store the settings is reported, but the window closes all the same.
  Guarded([this] { FormClose(); });
  event->accept();
}

bool MainWindow::FormCloseQuery() { return ConfirmSaveChanges(); }

void MainWindow::FormClose() { UlozINI(); }

// Returns whether the present document may be given up. A missing control or an unmodified
// document needs no question. The close event, the control's closing callback and
// AfterSaveQuestion share this one decision.
bool MainWindow::ConfirmSaveChanges() {
  if (!control_ || !control_->DocumentModelModified()) return true;
  const std::u16string text =
      messages_.Text(MessageId::SaveChanges) + u"\r\n\r\n" + current_document_path_;
  const SaveQuestionAnswer answer = options_.prompts != nullptr
                                        ? options_.prompts->AskYesNoCancel(text)
                                        : WindowPrompts(this).AskYesNoCancel(text);
  switch (answer) {
    case SaveQuestionAnswer::Yes:
      RunAction("RichEditControlSaveDocument");
      // The flag is read again after the save, because the command may have returned without
      // saving, for instance when its file box was cancelled. The document is then still modified,
      // and it stays open.
      return !control_->DocumentModelModified();
    case SaveQuestionAnswer::No:
      return true;
    case SaveQuestionAnswer::Cancel:
      break;
  }
  return false;
}

// A document "letter.docx" with changes gives "Quobrant Writer - (letter.docx) *". The star needs
// a path: a new document without a file shows the program's name alone, changed or not.
void MainWindow::UpdateCaption() {
  std::u16string caption(kProgramName);
  if (!current_document_path_.empty()) {
    caption += u" - (" + FileNamePart(current_document_path_) + u")";
    if (control_ && control_->DocumentModelModified()) caption += u" *";
  }
  setWindowTitle(ToQString(caption));
}

// Collects what the document held but the program does not keep into one message, with a blank
// line between the parts, and shows nothing when there is nothing to tell. control_ is used
// without a test, since the call comes from the control's own loaded callback.
void MainWindow::TellUnkeptContent() {
  const UnkeptContent unkept = control_->DocumentUnkeptContent();
  std::u16string text;
  if (unkept.comments > 0) text = messages_.Text(MessageId::MsgCommentsNotKept);
  const auto tell = [&](MessageId id) {
    if (!text.empty()) text += u"\r\n\r\n";
    text += messages_.Text(id);
  };
  if (unkept.tracked_changes > 0) tell(MessageId::MsgTrackedChangesNotKept);
  if (unkept.damaged_drawings) tell(MessageId::MsgDamagedDrawingsDropped);
  if (unkept.damaged_paragraph_formatting) tell(MessageId::MsgDamagedParagraphFormatting);
  if (text.empty()) return;
  // From the event loop: a document named on the command line loads before the window shows.
  QMetaObject::invokeMethod(
      this, [this, text] { Guarded([this, &text] { ShowMessage(text); }); }, Qt::QueuedConnection);
}

// Leaves out the star whatever the modified flag says, which is how it differs from UpdateCaption.
void MainWindow::SetLoadedCaption() {
  setWindowTitle(ToQString(std::u16string(kProgramName) + u" - (" +
                           FileNamePart(current_document_path_) + u")"));
}

void MainWindow::OnSelectionChanged() {
  if (!control_) return;
  // A tab that goes away while it is current would hand over to whichever tab follows it (Help,
  // after the tables' tabs); Home is shown instead.
  const QString active = ribbon_->ActiveTab();
  // A selection in a header or footer shows the tab and also switches to it. A table just makes
  // its two tabs visible, so that moving through a table does not take away the tab in use.
  if (control_->IsSelectionInHeaderOrFooter()) {
    ribbon_->SetTabVisible(QStringLiteral("ZalozkaZahlaviZapati"), true);
    ribbon_->SetActiveTab(QStringLiteral("ZalozkaZahlaviZapati"));
  } else {
    ribbon_->SetTabVisible(QStringLiteral("ZalozkaZahlaviZapati"), false);
  }
  const bool in_table = control_->IsSelectionInTable();
  ribbon_->SetTabVisible(QStringLiteral("ZalozkaNavrhTabulky"), in_table);
  ribbon_->SetTabVisible(QStringLiteral("ZalozkaRozlozeniTabulky"), in_table);
  // The active tab was noted before anything was hidden. If that tab is no longer visible, the
  // user was on one that has just gone away.
  if (!active.isEmpty() && !ribbon_->IsTabVisible(active))
    ribbon_->SetActiveTab(QStringLiteral("ZalozkaDomu"));
  // Clearing the formatting works on a selection, so the button is off while nothing is selected.
  ribbon_->Item(QStringLiteral("bDomuPismoSmazatFormat"))
      ->setEnabled(control_->SelectionLength() > 0);
}

void MainWindow::AfterSaveQuestion(const std::function<void()>& work) {
  // The question is asked here, so the control's document-closing event must not ask again; the
  // flag comes back also when `work` raises.
  ask_on_close_ = false;
  // Sets the flag to true and not to an earlier value, so AfterSaveQuestion must not be used
  // inside its own work: the inner call would switch the control's question back on too early.
  struct Restore {
    bool& flag;
    ~Restore() { flag = true; }
  } restore{ask_on_close_};
  if (ConfirmSaveChanges()) work();
}

// The work runs only once the old document may be given up. The path is cleared before
// UpdateCaption builds the title from it, and a command that throws skips all of this.
void MainWindow::BSouborNovyClick() {
  AfterSaveQuestion([this] {
    RunAction("RichEditControlNewDocument");
    ApplyNewDocumentDefaults();
    current_document_path_.clear();
    UpdateCaption();
    if (control_) control_->SetFocus();
  });
}

void MainWindow::AcOtevritExecute() {
  // The control's loaded event sets the path and the caption: a cancelled or failed open leaves
  // both as they were.
  AfterSaveQuestion([this] { RunAction("RichEditControlLoadDocument"); });
}

// The path is read back from the control, since the command may or may not have given the document
// a name. The save-as handler below does the same.
void MainWindow::BSouborUlozitClick() {
  RunAction("RichEditControlSaveDocument");
  current_document_path_ = control_ ? control_->CurrentFileName() : std::u16string();
  UpdateCaption();
}

void MainWindow::BSouborUlozitJakoClick() {
  RunAction("RichEditControlSaveDocumentAs");
  current_document_path_ = control_ ? control_->CurrentFileName() : std::u16string();
  UpdateCaption();
}

void MainWindow::BSouborUlozitjakoPDFClick() {
  if (control_) control_->ExportToPdf();
}

// Inserts the clipboard's text without its formatting. The selection is deleted only after text is
// known to be there, so a clipboard without text does not cost the user the selected passage.
void MainWindow::VlozitProstyText() {
  if (!control_) return;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) return;
  const std::u16string text = FromQString(data->text());
  if (control_->SelectionLength() > 0) control_->DeleteSelection();
  control_->InsertTextAtCaret(text);
}

void MainWindow::InsertClipboardTextAsImage() {
  if (!control_) return;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) return;
  const QImage picture = TextPicture(data->text());
  // The picture is null when the text is too long for the size limit of TextPicture; nothing is
  // inserted then.
  if (picture.isNull()) return;
  control_->InsertImageAtCaret(picture);
}

// Takes the formatting of the selection and arms the button. OnMouseUp applies it to the selection
// made next, while a key press disarms it through OnKeyDown.
void MainWindow::BZalozkaDomuSchrankaKopirovatFormatClick() {
  // The click has toggled the button already.
  if (!control_ || control_->SelectionLength() <= 0) return;
  character_properties_ = control_->SelectionCharacterProperties();
  // Needed for a second click: that click has released the button, although a new format has just
  // been taken.
  ribbon_->Item(QStringLiteral("bZalozkaDomuSchrankaKopirovatFormat"))->setChecked(true);
}

void MainWindow::OnMouseUp() {
  QAction* painter = ribbon_->Item(QStringLiteral("bZalozkaDomuSchrankaKopirovatFormat"));
  // The button's checked state is what says a format is waiting. A mouse release without a
  // selection leaves it armed, so the user can click around first; once applied, the button is
  // released and the format is used a single time.
  if (!painter->isChecked() || !character_properties_ || !control_ ||
      control_->SelectionLength() <= 0)
    return;
  control_->ApplyCharacterProperties(*character_properties_);
  painter->setChecked(false);
}

void MainWindow::OnKeyDown() {
  ribbon_->Item(QStringLiteral("bZalozkaDomuSchrankaKopirovatFormat"))->setChecked(false);
}

// Does nothing in a read-only or protected document or without a selection. The base styles are
// tested before anything is changed, so the message that the formatting was left alone holds.
void MainWindow::ClearFormatting() {
  if (!control_ || control_->ReadOnly() || control_->IsDocumentProtected() ||
      control_->SelectionLength() <= 0)
    return;
  if (!control_->HasBaseStyles()) {
    ShowMessage(
        u"V dokumentu nebyly nalezeny potřebné základní styly. Formátování nebylo změněno.");
    return;
  }
  control_->ClearSelectionFormatting();
}

// ---- Ready-made characters, date and time

void MainWindow::VlozitHotovyZnak(std::string_view item_name) {
  // Looks the item up by name and inserts the caption from the item table, not the text on the
  // button. A translated button text therefore does not change the character that is inserted.
  if (!control_) return;
  for (const RibbonItemRow& row : RibbonItems()) {
    if (row.name != item_name) continue;
    // Only the buttons insert: their caption is exactly the text.
    if (row.kind != RibbonItemKind::LargeButton) return;
    control_->InsertTextAtCaret(std::u16string(row.caption));
    control_->SetFocus();
    return;
  }
}

void MainWindow::BVlozitDatumClick() {
  if (!control_) return;
  const Culture& culture = *options_.culture;
  // The culture is the one fixed at construction, while the time is read at the click. The date
  // uses the short pattern; the time handler below uses the long one, with seconds where the
  // pattern has them.
  control_->InsertTextAtCaret(FormatLocalDateTime(culture.ShortDatePattern(), culture, Now()));
  control_->SetFocus();
}

void MainWindow::BVlozitCasClick() {
  if (!control_) return;
  const Culture& culture = *options_.culture;
  control_->InsertTextAtCaret(FormatLocalDateTime(culture.LongTimePattern(), culture, Now()));
  control_->SetFocus();
}

void MainWindow::BVlozitDatumCasClick() {
  // The list is filled at every showing, so the texts are those of the moment it opens.
  date_time_dialog_->NaplnitDatumCas(DateTimeEntries(*options_.culture, Now()));
  if (Prompts().ExecDialog(*date_time_dialog_) != QDialog::Accepted) return;
  const std::u16string text = date_time_dialog_->SelectedText();
  // A dialog confirmed without a selected text inserts nothing.
  if (!control_ || text.empty()) return;
  control_->InsertTextAtCaret(text);
  control_->SetFocus();
}

// ---- Zoom presets

void MainWindow::SetPresetZoom(float zoom, std::optional<int32_t> max_pages_per_row) {
  // A window smaller than the margins the presets keep would ask for no zoom at all.
  const auto [low, high] = control_->ZoomLimits();
  // The caller must have tested control_. The page count is passed on as given: 1 from the
  // single-page preset, 0 from the several-pages one and nullopt from the page-width one.
  control_->SetPrintLayoutZoom(std::clamp(zoom, low, high), max_pages_per_row);
}

// Sets the zoom of whichever view is active, while the three presets below set that of the print
// layout. The value 1.0 is clamped too, as it must lie within the control's limits.
void MainWindow::BZobrazeni1Click() {
  if (!control_) return;
  const auto [low, high] = control_->ZoomLimits();
  control_->SetActiveViewZoom(std::clamp(1.0F, low, high));
}

void MainWindow::BZobrazeniJednastrankaClick() {
  if (!control_) return;
  const auto page = control_->FirstPagePixelSize();
  if (!page || page->second <= 0) return;
  // Fits the height of the first page into the control with 60 pixels to spare: a client height of
  // 1060 and a page 1000 high give 1.0. The test above keeps the divisor positive.
  SetPresetZoom(static_cast<float>((control_->ControlClientHeight() - 60) / page->second), 1);
}

void MainWindow::BZobrazeniNekolikStranekClick() {
  if (!control_) return;
  const auto page = control_->FirstPagePixelSize();
  if (!page || page->first <= 0) return;
  // Fits two page widths side by side with 180 pixels to spare: a control 1780 wide and a page 800
  // wide give 1600 / 1600, so 1.0.
  SetPresetZoom(static_cast<float>((control_->ControlWidth() - 180) / (2 * page->first)), 0);
}

void MainWindow::BZobrazeniSirkaStrankyClick() {
  // Checked like the other two: without a section there is no page to fit.
  if (!control_) return;
  const auto page = control_->FirstPagePixelSize();
  if (!page || page->first <= 0) return;
  // Fits one page width with 100 pixels to spare: a control 900 wide and a page 800 wide give 1.0.
  SetPresetZoom(static_cast<float>((control_->ControlWidth() - 100) / page->first), std::nullopt);
}

// ---- The Help tab

void MainWindow::BNapovedaPrejitNaWebClick() {
  const std::string web = ServerSetting("Web");
  // An address that is not https is not opened, and no message is shown.
  if (!IsHttpsUrl(web)) return;
  Opener().Start("xdg-open", {web});
}

void MainWindow::BNapovedaKontrolaNoveVerzeClick() {
  const std::u16string current = GetAppVersion();
  const std::u16string& failed = messages_.Text(MessageId::MsgUpdateCheckFailed);
  if (current.empty()) {
    ShowMessage(failed);
    return;
  }
  std::u16string text;
  bool offer_download = false;
  // The text is composed inside the try but shown after it, so a failure while a box is open is
  // not reported as a failed version check.
  try {
    std::u16string latest;
    {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      // The inner block ends before any message is shown, and Finally also acts on an exception,
      // so no box appears under the wait cursor.
      const Finally restore([] { QApplication::restoreOverrideCursor(); });
      latest = GetLatestVersion(options_.http ? options_.http : SystemHttpGet(),
                                ServerSetting("VersionFile"));
    }
    const std::u16string current_label =
        messages_.Text(MessageId::UpdateCurrentVersionLabel) + u" " + current;
    const std::u16string latest_label =
        messages_.Text(MessageId::UpdateLatestVersionLabel) + u" " + latest;
    // 1 stands for a newer version on the server and 0 for equal versions; any other result is
    // reported as the local version being the newer one.
    switch (CompareVersions(latest, current)) {
      case 1:
        text = messages_.Text(MessageId::NovaVerzeBylaNalezena) + u" " + latest + u"\r\n\r\n" +
               current_label + u"\r\n" + latest_label + u"\r\n\r\n" +
               messages_.Text(MessageId::PrejeteSiStahnout);
        offer_download = true;
        break;
      case 0:
        text = messages_.Text(MessageId::PouzivateNejnovejsiVerzi) + u"\r\n" + current_label;
        break;
      default:
        text = messages_.Text(MessageId::UpdateLocalVersionNewer) + u"\r\n\r\n" + current_label +
               u"\r\n" + latest_label;
        break;
    }
  } catch (const std::exception&) {
    // The reasons (network, status, malformed text) stay out of the message.
    ShowMessage(failed);
    return;
  }
  if (!offer_download) {
    ShowMessage(text);
    return;
  }
  if (!Prompts().AskYesNo(text)) return;
  const std::string web = ServerSetting("Web");
  // An address that is not https and a browser that does not start give the same message. The
  // address is tested first, so it is not handed to the opener when refused.
  if (!IsHttpsUrl(web) || !Opener().Start("xdg-open", {web})) {
    ShowMessage(messages_.Text(MessageId::UpdateBrowserFailed));
  }
}

void MainWindow::BNapovedaCoJeNovehoClick() {
  // The options may name the program's folder; otherwise the folder of the running executable is
  // searched for the changelog.
  const std::filesystem::path folder =
      options_.program_folder.empty()
          ? std::filesystem::path(QCoreApplication::applicationDirPath().toStdString())
          : options_.program_folder;
  const std::filesystem::path changelog = folder / "changelog.txt";
  std::error_code error;
  if (!std::filesystem::is_regular_file(changelog, error)) {
    ShowMessage(messages_.Text(MessageId::MsgChangelogNotFound));
    return;
  }
  Opener().Start("xdg-open", {changelog.string()});
}

void MainWindow::BNapovedaOAplikaciClick() { Prompts().ExecDialog(*about_box_); }

void MainWindow::AboutMailClicked(const std::u16string& address) {
  if (address.empty()) return;
  // Taken from the label the user sees in the about box, so the mail's subject names the same
  // version.
  const QString version = about_box_->Label("lVerzeCislo")->text();
  QString link = QStringLiteral("mailto:") + ToQString(address) + QStringLiteral("?subject=") +
                 ToQString(std::u16string_view(kProgramName)) + QLatin1Char(' ') + version;
  // The subject "Quobrant Writer 1.2" becomes "Quobrant%20Writer%201.2", since a link must not
  // hold plain spaces.
  link.replace(QLatin1Char(' '), QStringLiteral("%20"));
  Opener().Start("xdg-open", {link.toStdString()});
}

void MainWindow::AboutWebClicked(const std::u16string& address) {
  if (address.empty()) return;
  // The https test comes first and stops the evaluation, so a refused address is not started;
  // either failure brings the same message.
  if (!IsHttpsUrl(Utf16ToUtf8(address)) || !Opener().Start("xdg-open", {Utf16ToUtf8(address)})) {
    ShowMessage(kBrowserStartFailed);
  }
}

// Asks once: a stored answer, yes or no, ends the asking. Closing the box counts as No and is
// stored as 0, while a stored 1 is what FormCreate takes as consent at later starts.
void MainWindow::AskUsageReportConsent() {
  const SettingsFile& ini = options_.settings;
  if (!ini.ReadString("Settings", "UsageReport", "").empty()) return;
  const bool yes = Prompts().AskYesNo(messages_.Text(MessageId::MsgUsageReportQuestion));
  // An answer that cannot be stored sends nothing: it would be asked again at the next start.
  const bool stored = ini.WriteInteger("Settings", "UsageReport", yes ? 1 : 0);
  if (yes && stored) SendTelemetryAsync();
}

void MainWindow::SendTelemetryAsync() {
  const std::string url = ServerSetting("UsageReport");
  // A joinable thread means a report has been started already. It is joined only in the
  // destructor, so one window sends at most one report. Assigning a new thread over a joinable one
  // would end the process.
  if (!IsHttpsUrl(url) || usage_report_.joinable()) return;
  // The thread gets copies only: it touches nothing of the window.
  HttpRequest request = UsageReportRequest(url, GetAppVersion());
  HttpGet get = options_.http ? options_.http : SystemHttpGet();
  usage_report_ = std::thread([get = std::move(get), request = std::move(request)] {
    // An exception that leaves a thread's function ends the process, and Guarded does not reach
    // into this thread, so everything is caught here.
    try {
      (void)get(request);
    } catch (...) {
      // A report that fails is dropped: the user is not bothered with it.
    }
  });
}

// ---- E-mail

namespace {

void WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test after it also sees a write that fails late, for
  // example on a full disk. A file that could not be opened fails the same test.
  out.close();
  if (!out) throw std::runtime_error("The file " + file.string() + " could not be written.");
}

}  // namespace

void MainWindow::OdeslatJakoPrilohu() {
  if (!control_) return;
  const std::optional<std::u16string> typed =
      Prompts().AskText(messages_.Text(MessageId::ZadejteNazevSouboru), u"Dokument.docx");
  // A cancelled box and an empty name both end the command without a message.
  if (!typed || typed->empty()) return;
  // A name that AttachmentFileName does not accept is shown back to the user before the document
  // is exported, so no file is left behind.
  const std::optional<std::u16string> name = AttachmentFileName(*typed);
  if (!name) {
    ShowMessage(kAttachmentNameRefused + *typed);
    return;
  }
  // Written to memory first: the document's own file, format and modified flag stay as they are.
  const std::string bytes = control_->SaveDocumentToBytes(RichEditDocumentFormat::OpenXml);
  const std::filesystem::path file = MakePrivateTempFolder() / Utf16ToUtf8(*name);
  WriteWholeFile(file, bytes);
  // The file is not removed here, because the mail program needs it after it has been started.
  if (!Opener().Start("xdg-email", {"--attach", file.string()})) {
    ShowMessage(kMailProgramFailed + std::u16string(u"xdg-email could not be started."));
  }
}

void MainWindow::BSouborOdeslatJakoTeloMailuClick() {
  if (!control_) return;
  // The document is exported as HTML in memory, wrapped into a draft message and opened as an .eml
  // file by the desktop's program for that type. The document's own file is not written.
  const std::string html = control_->SaveDocumentToBytes(RichEditDocumentFormat::Html);
  const std::filesystem::path file = MakePrivateTempFolder() / "message.eml";
  WriteWholeFile(file, HtmlDraftMessage(html));
  if (!Opener().Start("xdg-open", {file.string()})) {
    ShowMessage(messages_.Text(MessageId::MsgOutlookOpenFailed) +
                u" xdg-open could not be started.");
  }
}

// ---- Settings dialog and dictionaries

void MainWindow::BSouborPredvolbyNastaveniClick() {
  qw::SettingsDialog& dialog = *settings_window_;
  // The dialog is given the unit the control uses now, which may have changed since it was last
  // open.
  dialog.FormShow(control_ ? control_->MeasurementUnit() : RichEditDocumentUnit::Centimeter);
  // settings_dialog_ and the settings file are written only past this point, so a cancelled dialog
  // leaves both as they were.
  if (Prompts().ExecDialog(dialog) != QDialog::Accepted) return;
  // The unit first, then the language code and the settings, then the language.
  NastavMerneJednotky(dialog.UnitIndex());
  dialog.ReadInto(settings_dialog_);
  const std::string code = settings_dialog_.selected_radio;
  const SettingsFile& ini = options_.settings;
  ini.CreateFolder();
  ini.WriteString("Settings", "Language", code);
  // This is the key that FormCreate and FormShow read at the next start. The unit is not written
  // here; UlozINI stores it when the window closes.
  ini.WriteString("Settings", "SelectedRadio", code);
  ini.WriteBool("Settings", "VlastniSlovnik", settings_dialog_.custom_dictionary);
  ini.WriteString("Settings", "CestaDic", settings_dialog_.dic_path);
  ini.WriteString("Settings", "CestaAff", settings_dialog_.aff_path);
  ini.WriteString("Settings", "VlastniSlovnikJazyk", settings_dialog_.dictionary_language);
  // A code that matches no language is stored, but the language and the dictionaries in use stay.
  if (const LanguageRow* language = FindLanguage(code)) {
    ApplyLanguage(*language);
    // With the custom box checked the dictionaries stay: "Přidat" or the next start loads it.
    if (!settings_dialog_.custom_dictionary && dictionaries_) {
      dictionaries_->LoadLanguage(language->code);
    }
  }
}

// Index 0 is centimetres, 1 millimetres and any higher one inches; a negative index is ignored.
// The widget is repainted so that the new unit shows at once.
void MainWindow::NastavMerneJednotky(int32_t unit_index) {
  if (!control_ || unit_index < 0) return;
  control_->SetMeasurementUnit(unit_index == 0   ? RichEditDocumentUnit::Centimeter
                               : unit_index == 1 ? RichEditDocumentUnit::Millimeter
                                                 : RichEditDocumentUnit::Inch);
  control_->Widget()->update();
}

void MainWindow::NactiVlastniSlovnik() {
  if (!dictionaries_) return;
  // Works on a copy of the stored settings overlaid with what the settings window shows now. The
  // Add button can thus load paths that have not been confirmed with OK, and settings_dialog_
  // stays unchanged if the dialog is cancelled.
  SettingsDialogStore store = settings_dialog_;
  settings_window_->ReadInto(store);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Takes the wait cursor away also when loading throws; the exception then goes on to the
  // caller's guard.
  const Finally restore([] { QApplication::restoreOverrideCursor(); });
  dictionaries_->LoadCustom(Utf8ToUtf16(store.aff_path), Utf8ToUtf16(store.dic_path),
                            DictionaryLanguageLcid(Utf8ToUtf16(store.dictionary_language)));
}

void MainWindow::BZobrazeniPravopisClick() {
  if (!dictionaries_) return;
  QAction* item = ribbon_->Item(QStringLiteral("bZobrazeniPravopis"));
  // The click has toggled the item before this handler runs, so isChecked already gives the state
  // the user wants.
  dictionaries_->SetCheckAsYouType(item != nullptr && item->isChecked());
}

}  // namespace qw
