/// @brief Speed and memory of turning a spreadsheet workbook into the program's text.
///
/// xlsx_737280: a PstLM data file (737280 samples at 4096 Hz: 739328 voltage rows and, from its
/// 524288-point spectrum, 262144 spectrum rows; 1001501 rows in all) as an XML workbook laid out
/// the way LibreOffice Calc saves one, written here with libzip. xls_65000: a binary workbook of
/// 65000 rows, which only a spreadsheet program can write: scripts/make-bench-workbooks makes it
/// once in build/bench/workbooks/; without it the case is skipped. The counter peak_MB is the process's peak resident memory during the conversions
/// (the peak is reset after the set-up, and includes the workbook's own bytes).
#include "support/zip_package.h"
#include "workbook/data_file_reader.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

namespace {

// A number as a spreadsheet stores it: up to six decimals, no trailing zeros.
void AppendNumber(std::string& out, double value) {
    char text[32];
    int n = std::snprintf(text, sizeof text, "%.6f", value);
    while (n > 1 && text[n - 1] == '0') --n;
    if (text[n - 1] == '.') --n;
    out.append(text, static_cast<std::size_t>(n));
}

class SheetXml {
public:
    SheetXml() {
        xml_ = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
               R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    }
    void Row(std::initializer_list<std::string> texts, std::initializer_list<double> numbers) {
        ++row_;
        const std::string r = std::to_string(row_);
        xml_ += R"(<row r=")" + r + R"(" customFormat="false" ht="12.8" hidden="false" customHeight="false" outlineLevel="0" collapsed="false">)";
        char column = 'A';
        for (const std::string& text : texts) {
            xml_ += R"(<c r=")" + std::string(1, column++) + r + R"(" s="0" t="s"><v>)" + std::to_string(stringCount_) + "</v></c>";
            strings_ += "<si><t xml:space=\"preserve\">" + text + "</t></si>";
            ++stringCount_;
        }
        for (const double number : numbers) {
            xml_ += R"(<c r=")" + std::string(1, column++) + r + R"(" s="0" t="n"><v>)";
            AppendNumber(xml_, number);
            xml_ += "</v></c>";
        }
        xml_ += "</row>";
    }
    void EmptyRow() { ++row_; }

    std::string Workbook() {
        xml_ += "</sheetData></worksheet>";
        const std::string main = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
        const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
        return quavix::testing::ZipPackage({
            {"_rels/.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
                                rel + R"(/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
            {"xl/workbook.xml", "<workbook " + main + R"( xmlns:r=")" + rel + R"("><sheets><sheet name="Sheet1" sheetId="1" r:id="rId2"/></sheets></workbook>)"},
            {"xl/_rels/workbook.xml.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId2" Type=")" +
                                               rel + R"(/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId3" Type=")" + rel +
                                               R"(/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
            {"xl/worksheets/sheet1.xml", xml_},
            {"xl/sharedStrings.xml", "<sst " + main + ">" + strings_ + "</sst>"},
        });
    }

private:
    std::string xml_;
    std::string strings_;
    std::size_t stringCount_ = 0;
    std::uint32_t row_ = 0;
};

// The PstLM data file as an XML workbook: header, voltage column, spectrum column.
std::string PstLMWorkbook() {
    constexpr std::uint32_t samples = 737280, rate = 4096, capacity = 739328, fftSize = 524288;
    SheetXml sheet;
    sheet.Row({"Model Name", "TX4-AX"}, {});
    sheet.Row({"Serial Number", "SIM00001"}, {});
    sheet.Row({"Time", "2016/05/03_14:22:10"}, {});
    sheet.Row({"Sample Number"}, {samples});
    sheet.Row({"Sample Frequency"}, {rate});
    for (const char* figure : {"Frequnecy", "RMS %", "RMS dB", "JEITA %", "JEITA dB", "VESA FMA", "VESA %", "VESA dB", "DC",
                               "contrast", "contrast dB", "Min", "Max", "Max-Min", "Percentage(IES)", "Index(IES)",
                               "Average", "SVM", "AC/DC"})
        sheet.Row({figure}, {1.234567});
    sheet.Row({"gain"}, {1});
    sheet.EmptyRow();
    sheet.Row({"Time(sec)", "Voltage"}, {});
    for (std::uint32_t i = 0; i < capacity; ++i)
        sheet.Row({}, {static_cast<double>(i) / rate, 1.2 + 0.01 * std::sin(2 * std::numbers::pi * 8.8 * i / rate)});
    sheet.EmptyRow();
    sheet.Row({"Hz", "Amplitude"}, {});
    for (std::uint32_t k = 0; k < fftSize / 2; ++k) sheet.Row({}, {static_cast<double>(k) * rate / fftSize, 0.001 / (1 + k)});
    return sheet.Workbook();
}

// The peak resident memory since the last reset, in megabytes; resetting needs Linux 4.0.
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void Convert(benchmark::State& state, const std::string& bytes) {
    ResetPeak();
    std::size_t textBytes = 0;
    for (auto _ : state) {
        const quavix::Conversion converted = quavix::ConvertDataBytes(bytes);
        if (!converted.ok()) {
            state.SkipWithError(converted.problem.c_str());
            return;
        }
        textBytes = converted.text.size();
        benchmark::DoNotOptimize(converted.text.data());
    }
    state.counters["peak_MB"] = PeakMegabytes();
    rusage children{};
    ::getrusage(RUSAGE_CHILDREN, &children);
    if (children.ru_maxrss > 0) state.counters["reader_peak_MB"] = static_cast<double>(children.ru_maxrss) / 1024.0;
    state.counters["workbook_MB"] = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["text_MB"] = static_cast<double>(textBytes) / (1 << 20);
}

void BM_ConvertWorkbook_Xlsx(benchmark::State& state) {
    static const std::string workbook = PstLMWorkbook();
    Convert(state, workbook);
}
BENCHMARK(BM_ConvertWorkbook_Xlsx)->Name("BM_ConvertWorkbook/xlsx_737280")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertWorkbook_Xls(benchmark::State& state) {
    std::ifstream in(QUAVIX_BENCH_WORKBOOKS "/xls_65000.xls", std::ios::binary);
    if (!in) {
        state.SkipWithError("no " QUAVIX_BENCH_WORKBOOKS "/xls_65000.xls: run scripts/make-bench-workbooks (needs LibreOffice)");
        return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Convert(state, bytes.str());
}
BENCHMARK(BM_ConvertWorkbook_Xls)->Name("BM_ConvertWorkbook/xls_65000")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
