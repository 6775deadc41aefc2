/// @brief The Series tab: rows of measurements kept until cleared, their trend and their export.
#include "workspace/series_panel.h"

#include "common/replace_file.h"
#include "series/series_row.h"
#include "ui/action_binding.h"
#include "ui/save_target.h"
#include "ui/status_text.h"
#include "ui/user_settings.h"
#include "workspace/flicker_workspace.h"
#include "workspace/series_table_model.h"
#include "workspace/series_table_view.h"
#include "workspace/trend_chart.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace quavix {

namespace {

// The key under which the user settings keep the export folder: read before the save dialog opens,
// and written only after a file has been written.
const QString kSeriesFolder = "series";
// The trend chart's least height in pixels, so that the table, which takes the spare height,
// cannot squeeze the chart away.
constexpr int kTrendHeight = 170;

// The panel's handlers hang on the action's triggered signal and not on the button, so a menu
// entry and the button reach the same code.
QPushButton* Button(const char* name, const QString& text, QAction& action) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    BindButton(*button, action);
    return button;
}

}  // namespace

// One row reads "1 row" and any other count takes the plural: 0 gives "0 rows", 12 gives "12
// rows". The row count line shows "No rows" for zero instead.
QString RowCountText(std::size_t rows) { return rows == 1 ? QString("1 row") : QString("%1 rows").arg(rows); }

SeriesPanel::SeriesPanel(FlickerWorkspace& workspace, Prompter& prompter, QWidget* parent)
    : QWidget(parent), workspace_(workspace), prompter_(prompter), model_(new SeriesTableModel(this)) {
    setObjectName("seriesPanel");
    const WorkspaceActions& actions = workspace.actions();
    labelEdit = new QLineEdit;
    labelEdit->setObjectName("seriesLabelEdit");
    labelEdit->setAccessibleName("Label of the next rows");
    labelEdit->setPlaceholderText("e.g. dim 40 %");
    labelEdit->setToolTip("Each row takes the text here when it is added: change it between the steps of a sweep");
    recordButton = new QPushButton("Record");
    recordButton->setObjectName("seriesRecordButton");
    recordButton->setCheckable(true);
    BindCheckBox(*recordButton, *actions.recordSeries);
    connect(actions.recordSeries, &QAction::toggled, recordButton,
            [this](bool on) { recordButton->setText(on ? "Recording" : "Record"); });
    addCurrentButton = Button("seriesAddCurrentButton", "Add Current", *actions.addToSeries);
    exportButton = Button("seriesExportButton", "Export CSV\u2026", *actions.exportSeries);
    clearButton = Button("seriesClearButton", "Clear", *actions.clearSeries);
    rowCountText = new StatusText;  // changes with every row
    rowCountText->setObjectName("seriesRowCountText");

    // The trend reads the rows in place, so each change to the table is followed by RowAppended or
    // Cleared on it.
    trend_ = new TrendChart(model_->table(), this);
    trend_->chart()->setMinimumHeight(kTrendHeight);

    tableView = new SeriesTableView(*model_);

    auto* labelRow = new QHBoxLayout;
    labelRow->addWidget(new QLabel("Label"));
    labelRow->addWidget(labelEdit, 1);
    auto* commands = new QHBoxLayout;
    for (QPushButton* button : {recordButton, addCurrentButton, exportButton, clearButton}) commands->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(labelRow);
    layout->addLayout(commands);
    layout->addWidget(rowCountText);
    layout->addWidget(trend_->chart());
    // The table takes all the spare height; the chart keeps its least height.
    layout->addWidget(tableView, 1);

    connect(actions.addToSeries, &QAction::triggered, this, [this] { AddCurrentClicked(); });
    connect(actions.exportSeries, &QAction::triggered, this, [this] { ExportClicked(); });
    connect(actions.clearSeries, &QAction::triggered, this, [this] { ClearClicked(); });
    // An empty table leaves Export and Clear disabled from the start.
    ShowRowCount();
}

SeriesPanel::~SeriesPanel() = default;

const SeriesTable& SeriesPanel::table() const { return model_->table(); }

void SeriesPanel::CaptureShown(const FlickerAnalyser& analyser) {
    // Record is read at each capture step, so turning it off stops rows at once and a capture
    // shown while it is off adds nothing.
    if (workspace_.actions().recordSeries->isChecked()) Append(analyser);
}

void SeriesPanel::AddCurrentClicked() {
    const FlickerAnalyser* shown = workspace_.tank().analyser();
    // A workspace with an analyser that has not measured yet is refused like one with none.
    if (!shown || !workspace_.tank().measured())
        return prompter_.ShowRefusal("There is nothing to add to the series yet: capture, load or run PstLM first.");
    Append(*shown);
}

void SeriesPanel::Append(const FlickerAnalyser& analyser) {
    // The row takes the PstLM and the assessment already computed for the show, and the label is
    // the edit's text at this moment.
    SeriesRow row = MeasuredRow(analyser, workspace_.shownPstLM(), workspace_.shownAssessment());
    row.label = labelEdit->text().trimmed().toStdString();
    // The newest row stays in view unless the user has scrolled away from it.
    const bool following = tableView->followingNewest();
    // The table works out each row's seconds since the first row from the steady clock; tests set
    // both clocks through SetClock.
    model_->AppendTaken(std::move(row), clock_.wall(), clock_.steady());
    if (following) tableView->ShowNewest();
    trend_->RowAppended();
    ShowRowCount();
}

void SeriesPanel::ExportClicked() {
    // Refused before the dialog opens, so no empty file is ever asked for.
    if (table().size() == 0) return prompter_.ShowRefusal("The series has no rows to export yet.");
    UserSettings settings;
    const auto target = AskSaveTarget(prompter_, {.title = "Export Series",
                                                  .types = {CsvFileType()},
                                                  .folder = settings.Folder(kSeriesFolder)});
    // A cancelled dialog writes nothing and leaves the folder setting as it was.
    if (!target) return;
    // The dialog ran the event loop: rows recorded meanwhile are written too.
    const std::size_t rows = table().size();
    if (rows == 0)
        return prompter_.ShowRefusal("There is nothing to export: the series was cleared while the dialog was open.");
    // An empty problem text means the CSV of every row held now was written; otherwise the text
    // says why not.
    const std::string problem = ReplaceFileContents(QFile::encodeName(target->path).toStdString(), table().Csv());
    if (!problem.empty())
        return prompter_.ShowError("Unable to write " + target->path + ": " + QString::fromLocal8Bit(problem.c_str()) +
                                   ". The rows are kept.");
    // The count written, taken before the write, is what counts as exported.
    model_->MarkExported(rows);
    settings.RememberFolderOf(kSeriesFolder, target->path);
    ShowRowCount();
    // For example, "12 rows exported to sweep.csv."
    prompter_.ShowMessage(QString("%1 exported to %2.").arg(RowCountText(rows), QFileInfo(target->path).fileName()));
}

void SeriesPanel::ClearClicked() {
    const std::size_t rows = table().size();
    // An empty table is left without a question.
    if (rows == 0) return;
    // A "no" keeps every row; exported rows are cleared without asking.
    if (!table().exported() &&
        !prompter_.AskYesNo("Clear Series", QString("The series (%1) has rows that have not been exported. "
                                                    "Clear it anyway?")
                                                .arg(RowCountText(rows))))
        return;
    model_->Clear();
    trend_->Cleared();
    ShowRowCount();
}

void SeriesPanel::ShowRowCount() {
    const std::size_t rows = table().size();
    rowCountText->setText(rows == 0 ? QString("No rows")
                                    : RowCountText(rows) + (table().exported() ? ", exported" : ", not exported"));
    const WorkspaceActions& actions = workspace_.actions();
    // This runs after every append, export and clear, so the two actions follow the row count.
    actions.exportSeries->setEnabled(rows > 0);
    actions.clearSeries->setEnabled(rows > 0);
}

}  // namespace quavix
