// The program's one main window: the ribbon, the editing control in the centre and the status
// bar. It runs the start-up of the document named on the command line, the window placement and
// measurement unit of the settings file, the save question before changes are lost, the caption,
// the contextual tabs that follow the selection, the File tab's commands, the languages, and the
// window's own helpers (paste as plain text or as a picture, the format painter, clear
// formatting). Every handler and every idle pass catches what it raises and shows the message,
// so no exception crosses the event loop.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/actions/action.h"
#include "app/date_time_texts.h"
#include "app/desktop_services.h"
#include "app/editing_control_host.h"
#include "app/languages.h"
#include "app/settings_file.h"
#include "app/version_check.h"

class QDialog;
class QLabel;
class QTimer;

namespace qw {

class AboutBox;
class Culture;
class EventFailureSinkScope;
class DateTimeDialog;
class Ribbon;
class RibbonGallery;
class RichEditControlCustomGalleryAction;
class SettingsDialog;
class SpellChecker;
class WindowDictionaries;

enum class SaveQuestionAnswer : uint8_t { Yes, No, Cancel };

// The window's message boxes; tests answer them.
class IWindowPrompts {
 public:
  virtual ~IWindowPrompts() = default;
  virtual void ShowMessage(const std::u16string& text) = 0;
  // A warning with Yes, No and Cancel.
  virtual SaveQuestionAnswer AskYesNoCancel(const std::u16string& text) = 0;
  // A question with Yes and No, No the default; closing the box answers No.
  virtual bool AskYesNo(const std::u16string& text) = 0;
  // An input box; nothing when cancelled.
  virtual std::optional<std::u16string> AskText(const std::u16string& prompt,
                                                const std::u16string& proposed) = 0;
  // Shows a dialog of the window modally; its result (QDialog::Accepted or Rejected).
  virtual int ExecDialog(QDialog& dialog) = 0;
};

// What the settings dialog shows and keeps; the show handler fills it from the settings file and
// the dialog, once it is delivered, edits it.
struct SettingsDialogStore {
  std::string selected_radio;
  bool custom_dictionary = false;
  std::string dic_path;
  std::string aff_path;
  std::string dictionary_language;
  // The unit choice: 0 centimetres, 1 millimetres, 2 inches, -1 none.
  int32_t units_index = -1;
};

struct MainWindowOptions {
  std::shared_ptr<const Culture> culture;
  SettingsFile settings = SettingsFile::Default();
  std::filesystem::path data_folder;
  // Null: the window's own message boxes.
  IWindowPrompts* prompts = nullptr;
  // The moment the date and time texts show; null: the system's local time.
  DateTimeClock clock;
  // Null: xdg-open and xdg-email.
  IDesktopOpener* opener = nullptr;
  // The update check's and usage report's GET; null: libcurl.
  HttpGet http;
  // Where changelog.txt lies; empty: the program's folder.
  std::filesystem::path program_folder;
  // The program's spell checker, whose dictionaries the window chooses; null: none.
  SpellChecker* spell_checker = nullptr;
  // The Hunspell files by language; empty: "Dictionaries" of the data folder.
  std::filesystem::path dictionary_folder;
  // The user's word list; empty: "Dictionaries/Custom.txt" of the settings folder.
  std::filesystem::path user_word_list;
};

class MainWindow final : public QMainWindow, private IActionTargetProvider, private ICaptionTarget {
  Q_OBJECT

 public:
  explicit MainWindow(MainWindowOptions options);
  ~MainWindow() override;

  // The one place the editing control enters the window: its widget fills the centre and the
  // actions are offered it from the next idle pass.
  void InstallEditingControl(std::unique_ptr<EditingControlHost> control);
  EditingControlHost* EditingControl() const { return control_.get(); }

  // The create handler with the command line's first argument (none: nullopt). False when the
  // program must end (an unsupported or unreadable document); the message was shown.
  bool FormCreate(const std::optional<std::u16string>& document_path);
  // Shows the window in the state the settings file chose.
  void ShowAsPlaced();
  bool StartMaximized() const { return start_maximized_; }
  // Whether the create handler asked the program to end.
  bool Terminated() const { return terminated_; }

  Ribbon& RibbonBar() const { return *ribbon_; }
  ActionList& Actions() { return actions_; }
  const MessageTexts& Messages() const { return messages_; }
  const std::u16string& CurrentDocumentPath() const { return current_document_path_; }
  bool AskOnClose() const { return ask_on_close_; }
  const LocalizerState& Localizer() const { return localizer_; }
  QLabel* KeyboardStatePanel() const { return keyboard_state_; }

  // One idle pass: the update cycle of every action and the window's own items.
  void RunIdlePass();
  // A handler of the window by name; false for a name this window does not know.
  bool RunHandler(std::string_view handler);
  // The handlers whose work another part of the program delivers; their items are disabled.
  static bool IsDeliveredElsewhere(std::string_view handler);

  // Applies a language as the show handler and the settings dialog do.
  void ApplyLanguage(const LanguageRow& language);
  bool ConfirmSaveChanges();
  // The close query and the close: the save question, then the settings.
  bool FormCloseQuery();
  void FormClose();
  // The action list's update event: the window's own items after every update cycle.
  void ActionList1Update();
  const SettingsDialogStore& SettingsDialog() const { return settings_dialog_; }
  void UpdateCaption();

  // The File tab.
  void BSouborNovyClick();
  void AcOtevritExecute();
  void BSouborUlozitClick();
  void BSouborUlozitJakoClick();
  void BSouborUlozitjakoPDFClick();
  // The helpers of the Home tab.
  void VlozitProstyText();
  void InsertClipboardTextAsImage();
  void BZalozkaDomuSchrankaKopirovatFormatClick();
  void ClearFormatting();
  const std::optional<PainterCharacterProperties>& CapturedCharacterProperties() const {
    return character_properties_;
  }
  // The Insert tab: a ready-made button's caption, the date, the time, the dialog.
  void VlozitHotovyZnak(std::string_view item_name);
  void BVlozitDatumClick();
  void BVlozitCasClick();
  void BVlozitDatumCasClick();
  DateTimeDialog& DateTimeChoice() const { return *date_time_dialog_; }
  // The View tab's zoom presets.
  void BZobrazeni1Click();
  void BZobrazeniJednastrankaClick();
  void BZobrazeniNekolikStranekClick();
  void BZobrazeniSirkaStrankyClick();
  // The Help tab.
  void BNapovedaPrejitNaWebClick();
  void BNapovedaKontrolaNoveVerzeClick();
  void BNapovedaCoJeNovehoClick();
  void BNapovedaOAplikaciClick();
  AboutBox& About() const { return *about_box_; }
  void AboutMailClicked(const std::u16string& address);
  void AboutWebClicked(const std::u16string& address);
  // The usage report: asked once after the first showing, sent only while the answer is yes.
  void AskUsageReportConsent();
  // The settings dialog and the spelling dictionaries.
  void BSouborPredvolbyNastaveniClick();
  qw::SettingsDialog& Settings() const { return *settings_window_; }
  void NactiVlastniSlovnik();
  void BZobrazeniPravopisClick();
  WindowDictionaries* Dictionaries() const { return dictionaries_.get(); }
  // The File tab's e-mail.
  void OdeslatJakoPrilohu();
  void BSouborOdeslatJakoTeloMailuClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<ActionTarget*> ActionTargets() override;
  void SetCaption(std::string_view key, std::u16string_view caption) override;
  bool AboutBoxExists() const override { return about_box_ != nullptr; }
  bool SettingsDialogExists() const override { return settings_window_ != nullptr; }

  void BuildActions();
  void BindRibbon();
  void BindGalleries();
  void UpdateGalleries();
  void BuildStatusBar();
  void FormShow();
  void NactiINI();
  void UlozINI();
  void ApplyNewDocumentDefaults();
  // The save question, then `work` when the user may go on, with the close question off.
  void AfterSaveQuestion(const std::function<void()>& work);
  void SetLoadedCaption();
  // Tells what the opened document held that it does not keep (comments, tracked changes).
  void TellUnkeptContent();
  void RunAction(std::string_view name);
  // Runs `work`; what it raises is shown as a message.
  void Guarded(const std::function<void()>& work);
  void ScheduleIdlePass();
  void UpdateKeyboardState();
  void OnSelectionChanged();
  void OnMouseUp();
  void OnKeyDown();
  void ShowMessage(const std::u16string& text);
  // A failure that left an event handler: shown from the event loop once the handler is done,
  // and once while the same failure repeats before its message is closed.
  void ShowEventFailure(const std::u16string& text);
  // A failure's message, one box at a time: the box's own event loop runs the idle pass and the
  // handlers, and a failure they meet meanwhile waits for it to close (a failure that repeats in
  // every idle pass would otherwise open box in box until the stack overflowed).
  void ShowFailure(const std::u16string& text);
  IWindowPrompts& Prompts();
  IDesktopOpener& Opener() const;
  LocalDateTime Now() const;
  // Sets the print layout view's zoom kept within the control's limits.
  void SetPresetZoom(float zoom, std::optional<int32_t> max_pages_per_row);
  void SendTelemetryAsync();
  // The settings dialog's unit item (0 cm, 1 mm, 2 inch; -1 none) on the control, repainted.
  void NastavMerneJednotky(int32_t unit_index);
  std::string ServerSetting(std::string_view key) const;

  MainWindowOptions options_;
  std::unique_ptr<IWindowPrompts> own_prompts_;
  Ribbon* ribbon_;
  std::vector<std::pair<RibbonGallery*, RichEditControlCustomGalleryAction*>> galleries_;
  // Each sets its gallery's caption from the current texts.
  std::vector<std::function<void()>> gallery_captions_;
  // The table-styles gallery's own action: the list's action of that class runs the layout's
  // large button.
  std::unique_ptr<RichEditControlCustomGalleryAction> table_styles_gallery_;
  QWidget* centre_;
  QLabel* keyboard_state_ = nullptr;
  QTimer* idle_timer_;
  std::unique_ptr<EditingControlHost> control_;
  ActionList actions_;
  MessageTexts messages_;
  LocalizerState localizer_;
  // The code of the language last applied; empty while the designed texts show.
  std::string_view applied_language_;
  std::u16string current_document_path_;
  bool ask_on_close_ = false;
  bool shown_once_ = false;
  bool start_maximized_ = true;
  bool terminated_ = false;
  SettingsDialogStore settings_dialog_;
  std::optional<PainterCharacterProperties> character_properties_;
  std::map<std::string, std::function<void()>, std::less<>> handlers_;
  // The window itself as a target of the actions, after the control.
  class WindowTarget;
  std::unique_ptr<WindowTarget> window_target_;
  DateTimeDialog* date_time_dialog_ = nullptr;
  AboutBox* about_box_ = nullptr;
  qw::SettingsDialog* settings_window_ = nullptr;
  std::unique_ptr<WindowDictionaries> dictionaries_;
  std::unique_ptr<EventFailureSinkScope> failure_sink_;
  std::vector<std::u16string> waiting_failures_;
  bool failure_shown_ = false;
  // The usage report in flight; joined when the window goes (its time-outs bound the wait).
  std::thread usage_report_;
};

// The picture "paste as picture" inserts: the text in Segoe UI 12 pt on white, 20 pixels wider
// and 10 taller than the text, drawn at (10, 5). Null when either side would pass 32,767 pixels.
QImage TextPicture(const QString& text);

// The format of a command-line document by its extension (letter case ignored); nullopt for
// every other extension.
std::optional<RichEditDocumentFormat> FormatByExtension(std::u16string_view extension);

}  // namespace qw
