/// @brief The Series tab: rows of measurements kept until cleared (a dimmer swept step by step, a
/// lamp warming up), their trend and their export as CSV.
#pragma once

#include <QWidget>

#include <chrono>
#include <cstddef>
#include <functional>

class QLineEdit;
class QPushButton;

namespace quavix {

class FlickerAnalyser;
class FlickerWorkspace;
class Prompter;
class StatusText;
class SeriesTable;
class SeriesTableModel;
class SeriesTableView;
class TrendChart;

/// "1 row", "12 rows".
QString RowCountText(std::size_t rows);

/// Belongs to the workspace, not to a capture series: the rows outlive Stop and Start, a meter
/// mounted or lost, and are kept until cleared. A row is made from the measurement the workspace
/// puts on show, with the verdicts and PstLM computed for the show (no second computation): by
/// every capture step while Record is on, or by Add Current. Record, Add Current, Export CSV… and
/// Clear are the workspace's actions (menus and buttons alike). Runs on the user-interface thread;
/// a prompt runs the event loop, so rows may come in while the export dialog or Clear's question
/// is open.
class SeriesPanel : public QWidget {
public:
    /// Where the time of a row comes from: the wall clock for its time, the steady clock for its
    /// seconds since the first row. Tests set their own.
    struct Clock {
        std::function<std::chrono::system_clock::time_point()> wall = [] { return std::chrono::system_clock::now(); };
        std::function<std::chrono::steady_clock::time_point()> steady = [] { return std::chrono::steady_clock::now(); };
    };

    SeriesPanel(FlickerWorkspace& workspace, Prompter& prompter, QWidget* parent = nullptr);
    ~SeriesPanel() override;

    /// Called by every capture step once `analyser`'s measurement is on show: a row while Record is
    /// on, labelled with the Label edit's text of now.
    void CaptureShown(const FlickerAnalyser& analyser);
    /// The measurement on show (a capture, a finished PstLM run with its PstLM, a loaded file) as a
    /// row; refused when nothing has been measured.
    void AddCurrentClicked();
    /// Asks for a file (in the folder last used, "Replace?" before one is written over) and writes
    /// the rows as CSV; they count as exported once the file is written.
    void ExportClicked();
    /// Empties the table, after asking when its rows have not all been exported.
    void ClearClicked();

    void SetClock(Clock clock) { clock_ = std::move(clock); }
    const SeriesTable& table() const;
    TrendChart& trend() { return *trend_; }

    QLineEdit* labelEdit;
    QPushButton* recordButton;
    QPushButton* addCurrentButton;
    QPushButton* exportButton;
    QPushButton* clearButton;
    StatusText* rowCountText;  ///< "12 rows, not exported"
    SeriesTableView* tableView;

private:
    /// A row of the measurement `analyser` with the verdicts and PstLM on show, at the time of now.
    void Append(const FlickerAnalyser& analyser);
    /// The row count, and the actions that need rows.
    void ShowRowCount();

    FlickerWorkspace& workspace_;
    Prompter& prompter_;
    Clock clock_;
    SeriesTableModel* model_;  // owned by the panel
    TrendChart* trend_;        // owned by the panel
};

}  // namespace quavix
