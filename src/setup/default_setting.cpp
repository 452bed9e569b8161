/*
 * Builds and runs the global setup dialog, whose three tabs edit process-wide values held by glo()
 * and write each change straight to the settings subkey named by kGlobalsKey, so closing the
 * dialog leaves nothing to save. The constructor creates the widgets, checks the radios and fills
 * the path entry from the current glo() values, and connects each control either to a private
 * handler or to callWindow, which opens another window by its procedure name. Before the dialog is
 * shown, it sets the port button's visibility from the unit model, adds any missing export file
 * records and sets up F1 help. DefaultSetting runs the dialog modally.
 */
#include "setup/default_setting.h"

#include "presenters/help_window.h"
#include "setup/export_file_records.h"
#include "setup/window_positions.h"
#include "shell/global_data.h"
#include "shell/global_settings.h"
#include "shell/procedure_scope.h"
#include "shell/window_entry_points.h"
#include "translation/tp_str.h"
#include "presenters/window_translator.h"
#include "link/unit_link.h"
#include "platform/program_folder.h"
#include "platform/prompt.h"
#include "platform/settings_store.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kinovar {

namespace {

// The folder picker is a function-local static, so it is built on first use and shared by every
// window. Replacing it through setFolderChooser affects all later choices. By default it opens the
// Qt folder dialog, which shows directories only.
DefaultSettingWindow::FolderChooser& folderChooser() {
  static DefaultSettingWindow::FolderChooser chooser = [](QWidget* parent, const QString& title,
                                                         const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder, QFileDialog::ShowDirsOnly);
  };
  return chooser;
}

// Built once from kGlobalsKey; every settings write in this file goes under this subkey.
const QString kGlobals = QString::fromLatin1(kGlobalsKey);

// Every button here is made with autoDefault off, so a focused button does not take over Enter;
// only OK, marked default below, answers it.
QPushButton* button(const char* name, const char* text, QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// An empty function stays empty, and chooseExportFolder then treats every choice as cancelled, so
// the stored path is kept.
void DefaultSettingWindow::setFolderChooser(FolderChooser chooser) {
  folderChooser() = chooser ? std::move(chooser) : FolderChooser{};
}

DefaultSettingWindow::DefaultSettingWindow(QWidget* parent)
    : QDialog(parent), scope_(std::make_unique<ProcedureScope>(QStringLiteral("DefaultSetting"))) {
  setObjectName(QStringLiteral("DefaultSetting"));
  setWindowTitle(QStringLiteral("Global application setup"));
  setWindowIcon(QIcon(ProgramFolder::resolve(QStringLiteral("Tvlogo.ico"))));
  // glo() is read here only to set the starting state of the radios and the path entry; after
  // that, the handlers keep it current.
  GlobalData& g = glo();

  auto* sheet = new QTabWidget(this);
  sheet->setObjectName(QStringLiteral("SHEET1"));

  // General: load unit, port and model, language.
  auto* general = new QWidget;
  general->setObjectName(QStringLiteral("TABGENERAL"));
  auto* generalLayout = new QVBoxLayout(general);
  auto* loadBox = new QGroupBox(QStringLiteral("Load expressed as"));
  loadBox->setObjectName(QStringLiteral("GLO:LOADUNIT"));
  auto* loadLayout = new QHBoxLayout(loadBox);
  // The button ids are 1 and 2, the same codes that loadUnit stores, so idClicked hands
  // chooseLoadUnit the value to store as it is.
  loadUnits_ = new QButtonGroup(this);
  const std::pair<const char*, const char*> units[] = {{"GLO:LOADUNIT:RADIO1", "Kilograms[kg]"},
                                                       {"GLO:LOADUNIT:RADIO2", "Pounds[lb]"}};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(units[i].second));
    radio->setObjectName(QString::fromLatin1(units[i].first));
    loadUnits_->addButton(radio, i + 1);
    loadLayout->addWidget(radio);
  }
  // A stored 0, or any value other than 2, checks Kilograms.
  loadUnits_->button(g.loadUnit == 2 ? 2 : 1)->setChecked(true);
  connect(loadUnits_, &QButtonGroup::idClicked, this, &DefaultSettingWindow::chooseLoadUnit);
  generalLayout->addWidget(loadBox);

  portButton_ = button("BUTTONSELECTCOMPORT", "Select communiaction port", general);
  connect(portButton_, &QPushButton::clicked, this, [this] { callWindow("SelectComPort"); });
  auto* modelButton = button("BUTTONSELECTMODEL", "Select Kinovar model", general);
  connect(modelButton, &QPushButton::clicked, this, [this] {
    callWindow("SelectKVType");
    // The port button is shown only for the serial model, so its visibility is worked out again
    // after a model is chosen.
    showPortButton();
  });
  generalLayout->addWidget(portButton_);
  generalLayout->addWidget(modelButton);

  auto* languageBox = new QGroupBox(QStringLiteral("Language"));
  languageBox->setObjectName(QStringLiteral("LANGUAGEID"));
  auto* languageLayout = new QGridLayout(languageBox);
  languages_ = new QButtonGroup(this);
  // Each language by its own name: the flag pictures the radios may carry are not shipped.
  const std::pair<const char*, QString> languages[] = {
      {"ENU", QStringLiteral("English")},  {"DEU", QStringLiteral("Deutsch")}, {"ITA", QStringLiteral("Italiano")},
      {"FRA", QStringLiteral("Français")}, {"NOR", QStringLiteral("Norsk")},   {"SWE", QStringLiteral("Svenska")}};
  for (int i = 0; i < 6; ++i) {
    auto* radio = new QRadioButton(languages[i].second);
    // The radio names and button ids run from 1 to 6, while languageId runs from 0 to 5, so each
    // id is languageId + 1.
    radio->setObjectName(QStringLiteral("LANGUAGEID:RADIO%1").arg(i + 1));
    // The picture is looked up in the program folder as the language code plus .ico, for example
    // DEU.ico for Deutsch.
    const QString flag = ProgramFolder::resolve(QString::fromLatin1(languages[i].first) + QStringLiteral(".ico"));
    if (QFileInfo::exists(flag)) radio->setIcon(QIcon(flag));  // a missing picture leaves no gap
    languages_->addButton(radio, i + 1);
    // Two rows of three: i = 4 goes to row 1, column 1.
    languageLayout->addWidget(radio, i / 3, i % 3);
  }
  // A stored languageId outside 0 to 5 finds no button, and then no language radio starts checked.
  if (QAbstractButton* current = languages_->button(g.languageId + 1)) current->setChecked(true);
  connect(languages_, &QButtonGroup::idClicked, this, &DefaultSettingWindow::chooseLanguage);
  generalLayout->addWidget(languageBox);
  generalLayout->addStretch();
  sheet->addTab(general, QStringLiteral("General"));

  // Utility: window places and the copy of a data folder.
  auto* utility = new QWidget;
  utility->setObjectName(QStringLiteral("TABRESETWINDOWS"));
  auto* utilityLayout = new QVBoxLayout(utility);
  const std::tuple<const char*, const char*, WindowPlaces> resets[] = {
      {"BUTTON4", "Reset Advanced test windows", WindowPlaces::AdvancedTest},
      {"BUTTON5", "Reset Advanced report windows", WindowPlaces::AdvancedReport},
      {"BUTTON6", "Reset Force platform test windows", WindowPlaces::ForcePlatformTest},
      {"BUTTON7", "Reset Force platform report windows", WindowPlaces::ForcePlatformReport},
  };
  for (const auto& [name, text, places] : resets) {
    auto* reset = button(name, text, utility);
    // Each lambda captures its own WindowPlaces value, so each of the four buttons resets only its
    // own group.
    connect(reset, &QPushButton::clicked, this, [places] { resetWindowPlaces(places); });
    utilityLayout->addWidget(reset);
  }
  auto* copy = button("BUTTONCHECKFILES", "Copy database", utility);
  connect(copy, &QPushButton::clicked, this, [this] { callWindow("AskCopyDataFolder"); });
  utilityLayout->addWidget(copy);
  utilityLayout->addStretch();
  sheet->addTab(utility, QStringLiteral("Utility"));

  // Export setup: the folder of the automatic exports and the file names per exercise.
  auto* exportTab = new QWidget;
  exportTab->setObjectName(QStringLiteral("TABEXPORTPATH"));
  auto* exportLayout = new QVBoxLayout(exportTab);
  auto* pathRow = new QHBoxLayout;
  // The entry starts from the value held in glo(), not from a fresh read of the settings store.
  exportPath_ = new QLineEdit(g.exportPath);
  exportPath_->setObjectName(QStringLiteral("GLO:EXPORTPATH"));
  // Typed or chosen with "...": a folder typed is taken when the entry is left.
  connect(exportPath_, &QLineEdit::editingFinished, this, &DefaultSettingWindow::takeTypedExportFolder);
  auto* pathLabel = new QLabel(translated("Export folder:"));
  pathLabel->setBuddy(exportPath_);
  auto* selectPath = button("BUTTONSELECTPATH", "...", exportTab);
  selectPath->setToolTip(translated("Select export path"));
  connect(selectPath, &QPushButton::clicked, this, &DefaultSettingWindow::chooseExportFolder);
  pathRow->addWidget(pathLabel);
  pathRow->addWidget(exportPath_);
  pathRow->addWidget(selectPath);
  exportLayout->addLayout(pathRow);
  auto* names = button("BUTTONCONFIGUREFILENAMES", "Configure export file names", exportTab);
  connect(names, &QPushButton::clicked, this, [this] { callWindow("BrowseExportFileName"); });
  exportLayout->addWidget(names);
  exportLayout->addStretch();
  sheet->addTab(exportTab, QStringLiteral("Export setup"));

  auto* ok = button("BUTTONOK", "&OK", this);
  ok->setDefault(true);
  // accept writes nothing, because each handler has already stored its change.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sheet);
  layout->addWidget(ok, 0, Qt::AlignRight);

  // This runs after the widgets are built, because it uses portButton_.
  showPortButton();
  // This runs each time the dialog opens, so the export file names window finds a record for every
  // exercise. Its return value, including -1 on failure, is discarded.
  AddMissingExportFileRecords();
  help_.Init(QStringLiteral("kvq75x.chm"), 123);
  help_.SetTopic(QStringLiteral("1093.htm"));
  showHelpOnF1(this, [this] { help_.ShowTopic(); });
  TranslateWhenShown(this);
}

// The help viewer is shut down when the dialog is destroyed.
DefaultSettingWindow::~DefaultSettingWindow() { help_.Kill(); }

void DefaultSettingWindow::showPortButton() {
  // unitLink() is read on each call, so the button follows whatever model is in effect at that
  // moment.
  portButton_->setVisible(unitLink().kvType == int32_t(UnitModel::Q62x));
}

void DefaultSettingWindow::chooseLoadUnit(int unit) {
  GlobalData& g = glo();
  // The id arrives as 1 or 2; the number, its short text and the stored setting change together.
  // For example, id 2 gives loadUnit 2 and the text lb.
  g.loadUnit = int16_t(unit);
  g.loadUnitText = unit == 2 ? QStringLiteral("lb") : QStringLiteral("kg");
  SettingsStore::writeInt(kGlobals, QStringLiteral("LoadUnit"), unit);
}

void DefaultSettingWindow::chooseLanguage(int choice) {
  GlobalData& g = glo();
  // Clicking the language already in use asks nothing and stores nothing.
  if (choice == g.languageId + 1) return;
  const PromptButton answer =
      PromptService::ask(QStringLiteral("Do you want to change language?"), QStringLiteral("Question"),
                         PromptIcon::Question, ButtonOk | ButtonCancel, ButtonCancel);
  if (answer != ButtonOk) {
    // The option goes back to the language in use, so it never shows a choice that was not stored.
    if (QAbstractButton* current = languages_->button(g.languageId + 1)) {
      // The blocker keeps the group from emitting any signal while the radio for the language in
      // use is checked again.
      const QSignalBlocker quiet(languages_);
      current->setChecked(true);
    }
    return;
  }
  // Example: clicking Italiano (id 3) stores languageId 2. The notice below asks for a restart,
  // because the language is applied when the program starts.
  g.languageId = choice - 1;
  SettingsStore::writeInt(kGlobals, QStringLiteral("LanguageId"), g.languageId);
  PromptService::ask(QStringLiteral("Restart application for the change to take effect"), QStringLiteral("Kinovar"),
                     PromptIcon::Information, ButtonOk, ButtonOk);
}

void DefaultSettingWindow::callWindow(const char* procedure) {
  // Opens the named window with this dialog as its parent.
  WindowEntryPoints::call(QString::fromLatin1(procedure), this);
}

void DefaultSettingWindow::chooseExportFolder() {
  GlobalData& g = glo();
  const QString chosen =
      folderChooser() ? folderChooser()(this, translated("Select export path"), g.exportPath)
                      : QString();
  // An empty result, from a cancelled dialog or an empty chooser, leaves the path as it was.
  if (!chosen.isEmpty()) g.exportPath = chosen;
  // Written back whether or not the dialog was cancelled.
  SettingsStore::writeText(kGlobals, QStringLiteral("ExportPath"), g.exportPath);
  // The entry is refreshed so it shows the path now in force.
  exportPath_->setText(g.exportPath);
}

void DefaultSettingWindow::takeTypedExportFolder() {
  GlobalData& g = glo();
  // Surrounding spaces are dropped. Leaving the entry unchanged writes nothing, while an emptied
  // entry is stored as an empty path.
  const QString typed = exportPath_->text().trimmed();
  if (typed == g.exportPath) return;
  g.exportPath = typed;
  SettingsStore::writeText(kGlobals, QStringLiteral("ExportPath"), g.exportPath);
  // Puts the trimmed text back, so the entry matches what was stored.
  exportPath_->setText(g.exportPath);
}

// The dialog lives on the stack and is destroyed when exec returns; the result is true whether OK
// or Escape closed it.
bool DefaultSetting(QWidget* parent) {
  DefaultSettingWindow window(parent);
  window.exec();
  return true;
}

}  // namespace kinovar
