/// @brief quavix-cli analyse of several files: a row each, analysed side by side, in their order.
#include "file_batch.h"

#include "cli_error.h"
#include "csv_destination.h"
#include "figure_output.h"
#include "json_writer.h"
#include "series/csv_text.h"
#include "series/series_row.h"
#include "verdict_output.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

namespace quavix::cli {

namespace {

// The leading CSV columns, filled in this order by Analyse.
const std::vector<std::string> kFileColumns = {"file", "source", "sampleCount", "sampleRate"};

struct FileRow {
    std::string csv;   ///< the CSV line
    std::string json;  ///< the JSON object
    bool failed = false;
};

// The order here must match the order in which Analyse appends cells: the file columns, then the
// measurement columns, then "error" last.
std::vector<std::string> ColumnNames() {
    std::vector<std::string> names = kFileColumns;
    for (std::string& name : MeasurementColumnNames()) names.push_back(std::move(name));
    names.emplace_back("error");
    return names;
}

// A file's row; the analysis itself lives only as long as it takes to make it.
FileRow Analyse(const std::string& path, const Arguments& args) {
    // Exceptions other than CliError are not caught here.
    FileRow row;
    std::vector<std::string> cells = {path};
    try {
        const AnalysedDataFile file = AnalyseDataFile(path, args);
        const FlickerAnalyser& a = *file.measurement.analyser();
        // These three cells follow the path and fill the rest of kFileColumns.
        cells.insert(cells.end(), {std::string(SourceName(file.source)), std::to_string(a.sampleCount()),
                                   std::to_string(a.sampleRate())});
        AppendMeasurementCells(MeasuredRow(a, file.pstLM, file.assessment), cells);
        // An empty error cell keeps a good row as wide as the header.
        cells.emplace_back();
        row.json = DataFileJson(path, file);
    } catch (const CliError& error) {
        // Whatever cells were appended before the throw, this pads or trims them to every column
        // but "error". For example, when the file cannot be read, {path} grows to one path cell
        // followed by empty cells, and the message then fills the last column.
        cells.resize(ColumnNames().size() - 1);
        cells.push_back(error.message);
        // A failed file's JSON object holds only its path and the message, not the figures of
        // DataFileJson.
        JsonWriter json;
        json.BeginObject();
        json.Key("file");
        json.String(path);
        json.Key("error");
        json.String(error.message);
        json.EndObject();
        row.json = json.str();
        row.failed = true;
    }
    row.csv = CsvLine(cells);
    return row;
}

}  // namespace

// The same object for a single file, and as an element of the batch array.
std::string DataFileJson(const std::string& path, const AnalysedDataFile& file) {
    const FlickerAnalyser& a = *file.measurement.analyser();
    JsonWriter json;
    json.BeginObject();
    json.Key("file");
    json.String(path);
    json.Key("source");
    json.String(SourceName(file.source));
    json.Key("sampleCount");
    json.Integer(a.sampleCount());
    json.Key("sampleRate");
    json.Integer(a.sampleRate());
    json.Key("gainIndex");
    json.Integer(a.gainIndex);
    FiguresJson(json, a, file.pstLM);
    VerdictsJson(json, file.assessment);
    json.EndObject();
    return json.str();
}

int AnalyseBatch(const std::vector<std::string>& paths, const Arguments& args) {
    // hardware_concurrency may report 0, so at least one core is assumed.
    const auto cores = static_cast<long long>(std::max(1u, std::thread::hardware_concurrency()));
    // --jobs lies from 1 to 1024 and is then capped at the number of files. For example, 3 paths
    // on 8 cores give 3 threads. With no paths there are no threads, and only the header is
    // written.
    const auto jobs = static_cast<std::size_t>(std::min<long long>(args.Integer("--jobs", cores, 1, 1024),
                                                                    static_cast<long long>(paths.size())));
    const bool json = args.Has("--json");
    CsvDestination csv(args);

    // Workers take the files in turn; the rows are written in the files' order as they come.
    std::vector<std::optional<FileRow>> rows(paths.size());
    std::mutex mutex;
    std::condition_variable ready;
    // Each fetch_add hands out a distinct index, so every file is analysed by exactly one worker.
    std::atomic<std::size_t> next{0};
    // The workers are declared after the rows, mutex and counter they capture, so the jthreads are
    // destroyed first and join while those still exist.
    std::vector<std::jthread> workers;
    for (std::size_t w = 0; w < jobs; ++w) {
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < paths.size();) {
                FileRow row = Analyse(paths[i], args);
                // The slot is stored under the mutex. notify_all is needed because the main thread
                // waits for one specific index, not for any row.
                std::lock_guard lock(mutex);
                rows[i] = std::move(row);
                ready.notify_all();
            }
        });
    }
    // The header goes out at once, before any file is done.
    csv.Put(CsvLine(ColumnNames()));
    if (json) std::printf("[");
    bool failed = false;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        FileRow row;
        {
            std::unique_lock lock(mutex);
            // Rows are taken strictly in path order. A row finished early stays in its slot until
            // every row before it is written.
            ready.wait(lock, [&] { return rows[i].has_value(); });
            row = std::move(*rows[i]);
            // Emptying the slot frees the row's text once it has been taken.
            rows[i].reset();
        }
        failed = failed || row.failed;
        csv.Put(row.csv);
        // A comma goes before every element except the first, giving "[a,b,c]".
        if (json) std::printf("%s%s", i > 0 ? "," : "", row.json.c_str());
    }
    if (json) std::printf("]\n");
    // A single failed file makes the exit status a failure, but only after every row has been
    // written.
    return failed ? kExitFailure : 0;
}

}  // namespace quavix::cli
