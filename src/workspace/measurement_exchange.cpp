/// @brief The View tab's save and load: the measurement on show to a data file and back.
#include "workspace/measurement_exchange.h"

#include "analysis/measurement_file.h"
#include "analysis/record_pstlm.h"
#include "compliance/measurement_warnings.h"
#include "workbook/data_file_reader.h"
#include "ui/save_target.h"
#include "ui/user_settings.h"
#include "workspace/flicker_workspace.h"

#include <QAction>
#include <QApplication>
#include <QFile>

#include <optional>

namespace quavix {

namespace {

// The wait cursor while a file is read and analysed: the native readers take a second at most,
// even for a PstLM record as a workbook, so no message asks the user to wait. It is taken down
// before any message box, which would otherwise show it too.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

std::filesystem::path LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Saved files hold tab-separated text under the suffix spreadsheet programs open directly; the
// open dialog also lists what a spreadsheet program makes of them.
const FileType kDataFile{"Quavix data files", {"xls"}};
const FileType kReadableFiles{"Data files and workbooks", {"xls", "xlsx", "txt"}};
const FileType kAnyFile{"All files", {}};
const QString kDataFolder = "data";

QString BusyText(MeterUse::Owner owner) {
    switch (owner) {
    case MeterUse::Owner::CaptureSeries: return "Stop the capture before loading a file.";
    case MeterUse::Owner::PstLmRun: return "Wait until the PstLM measurement has finished before loading a file.";
    default: return "The meter is busy: load the file when it has finished.";
    }
}

}  // namespace

MeasurementExchange::MeasurementExchange(FlickerWorkspace& workspace, Prompter& prompter)
    : workspace_(workspace), prompter_(prompter) {
    QObject::connect(workspace.actions().saveAs, &QAction::triggered, &workspace, [this] { SaveClicked(); });
    QObject::connect(workspace.actions().open, &QAction::triggered, &workspace, [this] { LoadClicked(); });
}

void MeasurementExchange::SaveClicked() {
    // Before the dialog, so that nobody picks a name for nothing.
    if (!workspace_.tank().measured())
        return prompter_.ShowRefusal("There is nothing to save yet: capture, load or run PstLM first.");
    UserSettings settings;
    const auto target = AskSaveTarget(prompter_, {.title = "Save Measurement",
                                                  .types = {kDataFile},
                                                  .folder = settings.Folder(kDataFolder)});
    if (!target) return;
    const QString& path = target->path;
    // The dialog ran the event loop: a capture may have started and emptied the measurement.
    if (!workspace_.tank().measured())
        return prompter_.ShowRefusal("There is nothing to save: the measurement was replaced while the dialog was open.");
    SaveResult saved;
    {
        const BusyCursor writing;
        saved = SaveMeasurementFile(workspace_.tank(), LocalPath(path));
    }
    if (!saved)
        return prompter_.ShowError("Unable to write " + path + ": " + QString::fromLocal8Bit(saved.problem.c_str()));
    settings.RememberFolderOf(kDataFolder, path);
    settings.AddRecentFile(path);
    workspace_.MarkShownSaved(path);
    prompter_.ShowMessage("Save Finished.");
}

bool MeasurementExchange::Refused() {
    const MeterUse::Owner owner = workspace_.meterUse().owner();
    if (owner == MeterUse::Owner::None) return false;
    prompter_.ShowRefusal(BusyText(owner));
    return true;
}

void MeasurementExchange::LoadClicked() {
    if (Refused()) return;  // before the user has chosen a file in vain
    const QString path = prompter_.AskOpenFile({.title = "Open Measurement",
                                                .types = {kReadableFiles, kAnyFile},
                                                .folder = UserSettings().Folder(kDataFolder)});
    if (!path.isEmpty()) Open(path);
}

bool MeasurementExchange::Open(const QString& path) {
    if (!Load(path)) return false;
    UserSettings settings;
    settings.RememberFolderOf(kDataFolder, path);
    settings.AddRecentFile(path);
    workspace_.SetShown({.source = ShownMeasurement::Source::File, .file = path});
    return true;
}

bool MeasurementExchange::Load(const QString& path) {
    // The open dialog ran the event loop: whoever took the meter meanwhile keeps it.
    if (!workspace_.meterUse().TryAcquire(MeterUse::Owner::Load)) {
        Refused();
        return false;
    }
    DataFile file;
    {
        const BusyCursor reading;
        file = ReadDataFile(LocalPath(path), workspace_.settings().filterLength);
    }
    // The workspace stays as it was until the new measurement has been made. A setting that is
    // wrong for the file has been reported by ApplySettingsFor.
    QString problem;
    bool loaded = false;
    const FileMeasurement& m = file.measurement;
    if (!file.ok()) {
        problem = QFile::decodeName(QByteArray::fromStdString(m.problem));
    } else if (auto analyser = workspace_.ApplySettingsFor(m.header.sampleRate, m.header.sampleCount)) {
        const BusyCursor analysing;
        FillAnalyser(m, *analyser);
        analyser->Analyse(workspace_.settings().firEnabled);
        const std::optional<double> pstLM = RecordPstLM(*analyser);
        workspace_.tank().SetMeasurement(std::move(analyser), m.modelName, m.serialNumber, m.timeText);
        // A file keeps neither the meter's codes nor its dark levels.
        workspace_.ShowMeasurement(*workspace_.tank().analyser(), pstLM, MeasurementContext{});
        loaded = true;
    }
    // The meter is free again before the message box runs the event loop.
    workspace_.meterUse().Release(MeterUse::Owner::Load);
    if (!problem.isEmpty()) prompter_.ShowError(problem);
    return loaded;
}

}  // namespace quavix
