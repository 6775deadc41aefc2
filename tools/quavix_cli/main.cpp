/// @brief quavix-cli: flicker figures from data files and meters, for people and for scripts.
#include "analysis/limits.h"
#include "analysis/pstlm.h"
#include "cli_error.h"
#include "commands.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The usage below names the highest sampling frequency at which a file can hold a PstLM record.
static_assert(quavix::kMaxSampleCount / quavix::kPstSettlingSeconds == 209715);

// A raw string literal, so the "\n" in the memo description prints as a backslash and an n, not as
// a line break. Its PstLM bound, 209715 Hz, is tied to the static_assert above, which stops the
// build if kMaxSampleCount or kPstSettlingSeconds change without this text changing too. The text
// goes to stdout for help, and to stderr when no command is given.
constexpr const char* kUsage = R"(usage: quavix-cli COMMAND [options]
       quavix-cli --help | --version

Commands:
  analyse FILE [--filter HZ] [--json]
      The flicker figures of a data file (and its PstLM when it holds more than 20 s at 2000 to
      209715 Hz: a file holds at most 4194304 samples). --filter switches the 100-tap FIR low-pass
      on with that cut-off, which must lie below half the sampling frequency. The file may
      also be the data file as a spreadsheet program saved it: a workbook (.xls, .xlsx) or
      Unicode text; --json tells which in "source" (text, xls, xlsx, utf16).
  analyse FILE... [--filter HZ] [--csv FILE|-] [--json] [--jobs N]
      One row per file, in their order: file, source, sampleCount, sampleRate, the figures, the
      verdicts, the warnings and an error for a file that cannot be analysed (exit status 1 then,
      after every other row). CSV to --csv FILE or stdout; --json prints a JSON array of the
      objects analyse FILE --json prints. --jobs: files analysed at once (default: the cores).
  colour [--save FILE.csv] [--json] [--report OUT.pdf [--info KEY=VALUE]...]
  colour --spectrum FILE [--json] [--report OUT.pdf [--info KEY=VALUE]...]
      The colour of the light from one spectral reading of the first meter (X, Y, Z calibrated
      as the illuminance is, Y the illuminance), or from a spectrum file (Y = 100): x, y, u', v',
      CCT and Duv (Ohno), CIE 13.3 Ra and R1-R14, TM-30 Rf, Rg and per hue bin Rf,h and Rcs,h,
      with warnings where a figure is not defined or not meaningful. --save writes the measured
      spectrum as CSV (wavelength_nm,value). A spectrum file holds "nm value" lines separated by
      tabs, commas, semicolons or spaces ("#" comments, one header line), rising at a regular
      step of at most 5 nm over at least 380-780 nm. --report then writes the one-page colour
      report (spectrum, chromaticity diagram, CRI bars, TM-30 graphic, figures; .pdf, .bmp or
      .png), --info giving its fields as for report.
  devices [--json]
      The attached meters with their identity.
  illuminance [--json]
      One illuminance reading of the first meter from its spectrum, with the meter's unit label
      (Lv for a meter with a shutter other than the TX4-AX, otherwise Lux).
  log --interval S (--count N | --duration S) [--rate HZ] [--samples N] [--gain 1-4|auto]
      [--filter HZ] [--dark] [--illuminance] [--csv FILE|-] [--json]
      One capture from the first meter every S seconds of wall-clock time, a row each, written
      and flushed as it is taken: time (ISO 8601), elapsedSeconds, the figures, pstLM, the
      verdicts (ieee1789, ecodesignSvm, ecodesignPstLM, ja8), warnings (joined with "; ") and,
      with --illuminance, the illuminance, cct, duv and ra of a spectral reading after each
      capture. CSV to --csv FILE or
      stdout; --json prints a JSON object per row (JSON Lines). Ctrl-C ends the log (exit status
      0); a meter lost ends it with exit status 1, every row taken before kept. While stderr is a
      terminal, a line on it shows the progress.
  measure [--rate HZ] [--samples N] [--gain 1-4|auto] [--filter HZ] [--count K] [--save FILE] [--dark] [--json]
      K captures from the first meter (default 16384 samples at 32768 Hz, automatic gain, one
      block) with the figures of each; --save writes the data file of the last one. When the
      meter fails part-way, the blocks captured before are printed (and the last saved) first.
  pstlm [--save FILE] [--dark] [--json]
      The 180-second PstLM measurement (737280 samples at 4096 Hz), with progress on stderr.
  report FILE --out OUT.pdf|OUT.bmp|OUT.png [--info KEY=VALUE]... [--filter HZ]
      The one-page flicker report of a data file (PstLM as analyse has it, else "N/A").
      KEY: inspector, source, company, web, phone, mail, memo (lines separated by \n), date
      (default today, yyyy/mm/dd). Artwork from $XDG_DATA_HOME/quavix/ReportImg.
  watch [--seconds S] [--json]
      One line per meter found or lost, as it happens: seconds since the start, "found" or
      "lost", bridge serial, meter serial, model (--json: one JSON object per line). Runs for
      S seconds, or until interrupted (Ctrl-C ends it, exit status 0). With --simulate the
      seconds are the simulated meter's, which pass at once when S is given and at the pace of
      real time when it is not.

  --dark measures the dark offsets of the four gain ranges first and prints them. A meter with
  a shutter closes it; for one without, you are asked to cover the sensor and to uncover it
  afterwards (Enter to go on), which needs a terminal on stdin.

Meter options (colour, devices, illuminance, log, measure, pstlm, watch):
  --simulate SPEC   a simulated meter whose light is SPEC, terms separated by ";":
                    dc=V, sine=HZ:V, rect=HZ:DUTY:V (peak-to-peak), noise=V (RMS),
                    unplug=S (the meter is pulled out after S seconds of its time),
                    shutter=0 (a TX4-A without a shutter instead of a TX4-AX with one),
                    spectrum=LAMP what its spectrometer sees instead of a 4000 K white LED
                    at 500 lx: led:K (1800-10000 K), planck:K, daylight:K, F1 ... F12 (at
                    500 lx), or a spectrum file (its values in mW/(m2 nm));
                    an empty SPEC is a steady light with a little 100 Hz ripple
  --usb-id VID:PID  also look for USB meters with this ID (hexadecimal), repeatable; more IDs
                    can stand in the configuration file ($XDG_CONFIG_HOME or ~/.config)/qxcon.ini,
                    section [USB], key IDS, separated by commas

Figures are printed as text, or with --json as one JSON object keyed by the analyser's fields
(fundamentalHz, percentFlicker, flickerIndex, svm, jeitaDb, ..., pstLM), ratios as fractions.
After the figures come the verdicts of the flicker limits (IEEE 1789-2015, EU Ecodesign
2019/2020, California JA8-2019) and warnings about the measurement ("verdicts", "warnings").
Exit status: 0 done, 1 the command failed (file, meter), 2 wrong command line.
)";

}  // namespace

// Dispatches on the first word. Each command gets only the words after its name, and any CliError
// becomes a message on stderr plus that error's exit status.
int main(int argc, char** argv) {
    using namespace quavix::cli;
    const std::vector<std::string> words(argv + 1, argv + argc);
    // A bare invocation is a usage error: the usage goes to stderr, not stdout, and the status is
    // kExitUsage.
    if (words.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return kExitUsage;
    }
    // "--help", "-h" and "help" all print the usage to stdout and exit with status 0.
    if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        std::printf("%s", kUsage);
        return 0;
    }
    // Prints the QUAVIX_VERSION macro and exits without running a command.
    if (words[0] == "--version") {
        std::printf("quavix-cli %s\n", QUAVIX_VERSION);
        return 0;
    }
    // Each command name maps to its handler. "report" is registered only when QUAVIX_CLI_REPORT is
    // defined; otherwise it is an unknown command like any other word.
    const std::map<std::string, int (*)(const std::vector<std::string>&)> commands = {
        {"analyse", RunAnalyse}, {"colour", RunColour}, {"devices", RunDevices}, {"illuminance", RunIlluminance},
        {"log", RunLog}, {"measure", RunMeasure}, {"pstlm", RunPstLM}, {"watch", RunWatch},
#ifdef QUAVIX_CLI_REPORT
        {"report", RunReport},
#endif
    };
    // The lookup is exact, so a misspelt or abbreviated command is not matched.
    const auto command = commands.find(words[0]);
    try {
        // The unknown-command error is thrown inside the try, so it is reported the same way as a
        // command's own usage errors.
        if (command == commands.end()) throw CliError{kExitUsage, "unknown command \"" + words[0] + "\" (try --help)"};
        // The command name is dropped, so each handler sees only its own arguments and options.
        return command->second(std::vector<std::string>(words.begin() + 1, words.end()));
    } catch (const CliError& error) {
        // Every message gets the "quavix-cli: " prefix, and the status comes from the error
        // itself: a usage error or a failed file or meter.
        std::fprintf(stderr, "quavix-cli: %s\n", error.message.c_str());
        return error.exitCode;
    }
}
