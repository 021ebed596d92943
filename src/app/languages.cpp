/*
 * Holds the tables of languages, message texts and caption keys, and turns a chosen language into
 * visible text in two steps. The first reads the language's section of the translation file, hands
 * the captions it finds to an ICaptionTarget and writes a text for each message into MessageTexts.
 * The second reads one numbered section of a localizer file and registers it as the current
 * translation. Messages are reached by the numeric value of MessageId, so the message table and
 * the enum share one order.
 */
#include "app/languages.h"

#include <unistd.h>

#include <array>
#include <optional>
#include <system_error>

#include "app/settings_file.h"
#include "base/messages.h"
#include "base/utf.h"
#include "platform/ini/ini_file.h"

namespace qw {

namespace {

// English and Czech name the same localizer file: the locale tells their texts apart, since it
// becomes the section name there, 1033 for English and 1029 for Czech. The code in the first
// column is the section name in the translation file instead.
constexpr std::array kLanguages = std::to_array<LanguageRow>({
    {"en", "rbAnglictina", u"English", "PrelozDoAnglictiny", "Languages/czech.ini", 1033},
    {"cs", "rbCestina", u"Čeština", "PrelozDoCestiny", "Languages/czech.ini", 1029},
    {"de", "rbNemcina", u"Deutsch", "PrelozDoNemciny", "Languages/deutch.ini", 1031},
    {"fr", "rbFrancouzstina", u"Français", "PrelozDoFrancostiny", "Languages/french.ini", 1036},
    {"it", "rbItalstina", u"Italiano", "PrelozDoItalstiny", "Languages/italian.ini", 1040},
    {"pl", "rbPolstina", u"Polski", "PrelozDoPolstiny", "Languages/polish.ini", 1045},
    {"es", "rbSpanelstina", u"Español", "PrelozDoSpanelstiny", "Languages/spanish.ini", 1034},
    {"sk", "rbSlovenctina", u"Slovenčina", "PrelozDoSlovenctiny", "Languages/slovak.ini", 1051},
    {"ru", "rbRustina", u"Русский", "PrelozDoRustiny", "Languages/russian.ini", 1049},
    {"hu", "rbMadarstina", u"Magyar", "PrelozDoMadarstiny", "Languages/hungarian.ini", 1038},
    {"ro", "rbRumunctina", u"Română", "PrelozDoRumunctiny", "Languages/romanian.ini", 1048},
    {"tr", "rbTurectina", u"Türkçe", "PrelozDoTurectiny", "Languages/turkish.ini", 1055},
    {"pt", "rbPortugalstina", u"Português", "PrelozDoBrazilstiny", "Languages/portuguese.ini",
     1046},
});

// One message: the key looked up in the translation file, and the text used when a section lacks
// that key.
struct MessageRow {
  std::string_view key;
  std::u16string_view text;
};

// A message's row is found by casting its MessageId to an index, so the rows must stand in the
// order of the enum: SaveChanges is 0, DokumentNeulozen is 1. A new message needs its enum value,
// a row at the same place and a higher kMessageCount. A row too few would still compile and leave
// an empty key and text at the end.
constexpr std::array<MessageRow, kMessageCount> kMessages = {{
    {"SaveChanges", u"Chcete uložit změny v souboru?"},
    {"DokumentNeulozen", u"Dokument neuložen"},
    {"NovaVerzeBylaNalezena", u"Byla nalezena nová verze:"},
    {"PrejeteSiStahnout", u"Přejete si ji stáhnout?"},
    {"PouzivateNejnovejsiVerzi", u"Používáte nejnovější verzi."},
    {"ZadejteNazevSouboru", u"Zadejte název souboru:."},
    {"MsgChangelogNotFound", u"Soubor changelog.txt nebyl nalezen!"},
    {"MsgUpdateCheckFailed", u"Nepodařilo se ověřit aktualizaci:"},
    {"MsgOutlookOpenFailed", u"Nepodařilo se otevřít Outlook:"},
    {"MsgUnsupportedFormat", u"Nepodporovaný formát souboru:"},
    {"MsgLoadFailed", u"Soubor se nepodařilo načíst:"},
    {"MsgDictionaryAdded", u"Slovník byl přidán"},
    {"UpdateCurrentVersionLabel", u"Your version:"},
    {"UpdateLatestVersionLabel", u"Available version:"},
    {"UpdateLocalVersionNewer", u"You are using a newer version than is available on the website."},
    {"UpdateBrowserFailed", u"Could not open the web browser."},
    {"MsgUsageReportQuestion",
     u"Smí program při každém spuštění odeslat číslo své verze na server výrobce?"},
    {"MsgCommentsNotKept",
     u"Komentáře tohoto dokumentu se nezachovají: nezobrazují se a uložení je vynechá."},
    {"MsgTrackedChangesNotKept",
     u"Sledované změny tohoto dokumentu se nezachovají: dokument ukazuje text se všemi změnami "
     u"přijatými (smazaný text je vynechán) a uložení jej tak zapíše."},
    {"MsgDamagedDrawingsDropped",
     u"Kresby tohoto dokumentu jsou poškozené a nelze je přečíst: text se zobrazuje bez nich a "
     u"uložení je vynechá."},
    {"MsgDamagedParagraphFormatting",
     u"Formátování odstavců tohoto dokumentu je poškozené a nelze je přečíst: text se zobrazuje "
     u"v prostých odstavcích a uložení jej tak zapíše."},
}};

// The window's texts the first release left unnamed come last: a designed text that no key
// names stays Czech in every language.
constexpr std::array<std::string_view, 97> kMainWindowKeys = {
    "ZalozkaSoubor",
    "ZalozkaDomu",
    "ZalozkaVlozit",
    "ZalozkaRozlozeniStranky",
    "ZalozkaReference",
    "ZalozkaRevize",
    "ZalozkaZobrazeni",
    "ZalozkaZahlaviZapati",
    "ZalozkaNavrhTabulky",
    "ZalozkaRozlozeniTabulky",
    "ZalozkaNapoveda",
    "ZalozkaSouborSoubor",
    "ZalozkaSouborTisk",
    "ZalozkaSouborNastaveni",
    "ZalozkaDomuSchranka",
    "ZalozkaDomuPismo",
    "ZalozkaDomuOdstavec",
    "ZalozkaDomuStyly",
    "ZalozkaDomuUpravy",
    "zSouborOdeslat",
    "ZalozkaVlozitZahlaviZapati",
    "ZalozkaVlozitStranky",
    "ZalozkaVlozitIlustrace",
    "ZalozkaVlozitOdkazy",
    "ZalozkaVlozitSymboly",
    "ZalozkaVlozitTabulka",
    "ZalozkaVlozitText",
    "ZalozkaRozlozeniStrankyVzhledStranky",
    "ZalozkaUsporadat",
    "ZalozkaReferenceObsah",
    "ZalozkaReferenceTitulky",
    "ZalozkaRevizePravopis",
    "ZalozkaRevizeZabezpeceni",
    "ZalozkaZobrazeniPravopis",
    "ZalozkaZobrazeniZobrazeni",
    "ZalozkaZobrazeniPravitka",
    "ZalozkaZobrazeniLupa",
    "ZalozkaZahlaviZapatiNastaveni",
    "ZalozkaZahlaviZapatiNavigace",
    "ZalozkaVlozitZahlaviZapatiZavrit",
    "ZalozkaNavrhTabulkuOhraniceni",
    "ZalozkaNavrhTabulkyStyl",
    "ZalozkaRozlozeniTabulkyTabulka",
    "ZalozkaRozlozeniTabulkyRadkyASloupce",
    "ZalozkaRozlozeniTabulkySloucit",
    "ZalozkaRozlozeniTabulkyZarovnani",
    "ZalozkaRozlozeniStrankyVelikostBunky",
    "ZalozkaNapovedaNapoveda",
    "BSouborNovy",
    "BSouborOtevrit",
    "BSouborUlozit",
    "BSouborUlozitJako",
    "bSouborPredvolbyNastaveni",
    "bZalozkaDomuSchrankaKopirovatFormat",
    "bDomuSchrankaVlozitJakoObrazek",
    "bSouborSchrankaJakoProstyText",
    "bDomuPismoSmazatFormat",
    "bSouborOdeslatJakoPrilohu",
    "bSouborOdeslatJakoTeloMailu",
    "bSouborUlozitjakoPDF",
    "bVlozitDatum",
    "bVlozitCas",
    "bVlozitDatumCas",
    "bVlozenitextHotoveZnaky",
    "bVlozeniHotoveZnakyZavorky",
    "bVlozeniHotoveZnakyInterpunkce",
    "bVlozeniHotoveZnakyProgramatorskeZnaky",
    "bVlozeniHotoveZnakySymboly",
    "bVlozeniHotoveZnakySmajlici",
    "bRozlozeniStrankyOrientace",
    "bRozlozeniStrankySloupce",
    "bRozlozeniStrankyVzhledStrankyKonce",
    "bRozlozeniStrankyCislovaniRadku",
    "bRozlozeniStrankyUsporadatZalomovatText",
    "bRozlozeniStrankyVolbaPozice",
    "bRozlozeniStrankyPrenestBliz",
    "bRozlozeniStrankyPrenestDal",
    "bReferenceTitullkyVlozitTitulek",
    "bReferenceTitulkyVlozitSeznam",
    "bReferenceObsahPridatText",
    "bZobrazeniPravopis",
    "bZobrazeniJednastranka",
    "bZobrazeniNekolikStranek",
    "bZobrazeniSirkaStranky",
    "bNavrhDolniOhraniceni",
    "bRozlozeniTabulkyOdstranitTabulku",
    "bRozlozeniTabulkyPrispusobit",
    "bNapovedaPrejitNaWeb",
    "bNapovedaKontrolaNoveVerze",
    "BNapovedaCoJeNoveho",
    "bNapovedaOAplikaci",
    "fDatumCas",
    "ZalozkaRozlozeniStrankyBarva",
    "bDomuViceUrovni",
    "bSouborRadkovani",
    "bDomuPrevodVelikosti",
    "fDatumCas.bVlozit",
};

// The stated size must match the list: an entry too few compiles and becomes an empty key at the
// end.
constexpr std::array<std::string_view, 5> kAboutBoxKeys = {
    "lAutor", "lInfo", "lWeb", "foaplikaci", "Button1",
};

// Applied only while both the about box and the settings dialog exist, as LoadTranslations tests
// the second inside the first.
constexpr std::array<std::string_view, 15> kSettingsDialogKeys = {
    "tbMerneJednotky",
    "rgMerneJednotky",
    "RadioGroupJednotkyItem0",
    "RadioGroupJednotkyItem1",
    "RadioGroupJednotkyItem2",
    "tbPravopis",
    "cbVlastniSlovnik",
    "lNahratDic",
    "lNahratAff",
    "lJazyk",
    "bPridatSlovnik",
    "fNastaveni",
    "tsJazyk",
    "bOK",
    "bStorno",
};

// Reads the translation file and the localizer files under one size limit. The values stay
// undecoded bytes here; Value and ActivateLocalizer convert them from UTF-8.
IniFile ReadUtf8Ini(const std::filesystem::path& path) {
  IniFile ini;
  ini.Parse(ReadSmallTextFile(path, kMaxSettingsFileBytes));
  return ini;
}

// The value of a key, decoded as UTF-8 with invalid bytes replaced; nullopt when missing.
std::optional<std::u16string> Value(const IniFile& ini, std::string_view section,
                                    std::string_view key) {
  // Existence is tested first, so that a key present without a text gives an empty caption, while
  // a missing key gives nullopt.
  if (!ini.ValueExists(section, key)) return std::nullopt;
  return Utf8ToUtf16(ini.ReadString(section, key, ""));
}

// Passes on just the keys the section holds. A caption set by an earlier language therefore stays
// when the new section lacks its key.
void ApplyKeys(const IniFile& ini, std::string_view code, std::span<const std::string_view> keys,
               ICaptionTarget& target) {
  for (std::string_view key : keys) {
    if (std::optional<std::u16string> text = Value(ini, code, key)) target.SetCaption(key, *text);
  }
}

}  // namespace

std::span<const LanguageRow> Languages() { return kLanguages; }

// An exact, case-sensitive search: "cs" is found, "CS" is not. The pointer refers to the constant
// table and stays valid for the whole run; an unknown code gives nullptr, which callers must test.
const LanguageRow* FindLanguage(std::string_view code) {
  for (const LanguageRow& language : kLanguages) {
    if (language.code == code) return &language;
  }
  return nullptr;
}

// The id is used as an index without a range check, so it must be one of the enum's values.
std::string_view MessageKey(MessageId id) { return kMessages[static_cast<size_t>(id)].key; }
std::u16string_view MessageDefault(MessageId id) { return kMessages[static_cast<size_t>(id)].text; }

// Fills each text from the table, so that Text gives a usable message before a language has been
// loaded.
MessageTexts::MessageTexts() {
  for (size_t i = 0; i < kMessageCount; ++i) texts_[i] = std::u16string(kMessages[i].text);
}

std::span<const std::string_view> MainWindowCaptionKeys() { return kMainWindowKeys; }
std::span<const std::string_view> AboutBoxCaptionKeys() { return kAboutBoxKeys; }
std::span<const std::string_view> SettingsDialogCaptionKeys() { return kSettingsDialogKeys; }

void LoadTranslations(std::string_view code, const std::filesystem::path& translations_file,
                      ICaptionTarget& target, MessageTexts& messages) {
  const IniFile ini = ReadUtf8Ini(translations_file);
  ApplyKeys(ini, code, kMainWindowKeys, target);
  // Each message is written whether its key was found or not: without the default, one missing
  // from the new section would keep the text of the previous language.
  for (size_t i = 0; i < kMessageCount; ++i) {
    const auto id = static_cast<MessageId>(i);
    messages.SetText(
        id, Value(ini, code, kMessages[i].key).value_or(std::u16string(kMessages[i].text)));
  }
  if (target.AboutBoxExists()) {
    ApplyKeys(ini, code, kAboutBoxKeys, target);
    if (target.SettingsDialogExists()) ApplyKeys(ini, code, kSettingsDialogKeys, target);
  }
}

LocalizerState ActivateLocalizer(const std::filesystem::path& file, int32_t locale) {
  // active is set whatever the file holds; texts_loaded is what tells whether the section gave any
  // texts.
  LocalizerState state{file, locale, true, 0};
  // The localizer file holds one section per locale: resource names and their texts.
  const IniFile ini = ReadUtf8Ini(file);
  // The section name is the locale in decimal digits: 1029 reads the section "1029".
  const std::string section = std::to_string(locale);
  StringTranslation texts;
  for (const auto& [name, text] : ini.SectionValues(section)) {
    texts.emplace(Utf8ToUtf16(name), Utf8ToUtf16(text));
  }
  // Counted before the move below, after which the size of texts can no longer be relied on.
  state.texts_loaded = texts.size();
  RegisterTranslation(u"localizer", std::move(texts));
  return state;
}

// The captions and messages are set before the localizer's texts are registered. A caller that
// shows texts taken from the localizer must refresh them after this returns.
LocalizerState ApplyLanguage(const LanguageRow& language, const std::filesystem::path& data_folder,
                             ICaptionTarget& target, MessageTexts& messages) {
  LoadTranslations(language.code, data_folder / "Languages" / "translations.ini", target, messages);
  return ActivateLocalizer(data_folder / language.localizer_file, language.locale);
}

}  // namespace qw
