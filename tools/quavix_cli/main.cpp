/// @brief quavix-cli: flicker figures from data files and meters, for people and for scripts.
#include "cli_error.h"
#include "commands.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = R"(usage: quavix-cli COMMAND [options]

Commands:
  analyse FILE [--filter HZ] [--json]
      The flicker figures of a data file (and its PstLM when it holds more than 20 s at 2000 to
      262144 Hz). --filter switches the 100-tap FIR low-pass on with that cut-off.
  devices [--json]
      The attached meters with their identity.
  illuminance [--json]
      One illuminance reading of the first meter from its spectrum, with the meter's unit label
      (Lv for a meter with a shutter other than the TX4-AX, otherwise Lux).
  measure [--rate HZ] [--samples N] [--gain 1-4|auto] [--filter HZ] [--count K] [--save FILE] [--dark] [--json]
      K captures from the first meter (default 16384 samples at 32768 Hz, automatic gain, one
      block) with the figures of each; --save writes the data file of the last one.
  pstlm [--save FILE] [--dark] [--json]
      The 180-second PstLM measurement (737280 samples at 4096 Hz), with progress on stderr.
  watch [--seconds S] [--json]
      One line per meter found or lost, as it happens: seconds since the start, "found" or
      "lost", bridge serial, meter serial, model (--json: one JSON object per line). Runs for
      S seconds, or until interrupted (Ctrl-C ends it, exit status 0). With --simulate the
      seconds are the simulated meter's, which pass at once when S is given and at the pace of
      real time when it is not.

  --dark measures the dark offsets of the four gain ranges first and prints them. A meter with
  a shutter closes it; for one without, you are asked to cover the sensor and to uncover it
  afterwards (Enter to go on), which needs a terminal on stdin.

Meter options (devices, illuminance, measure, pstlm, watch):
  --simulate SPEC   a simulated meter whose light is SPEC, terms separated by ";":
                    dc=V, sine=HZ:V, rect=HZ:DUTY:V (peak-to-peak), noise=V (RMS),
                    unplug=S (the meter is pulled out after S seconds of its time),
                    shutter=0 (a TX4-A without a shutter instead of a TX4-AX with one);
                    an empty SPEC is a steady light with a little 100 Hz ripple
  --usb-id VID:PID  also look for USB meters with this ID (hexadecimal), repeatable; more IDs
                    can stand in the configuration file ($XDG_CONFIG_HOME or ~/.config)/qxcon.ini,
                    section [USB], key IDS, separated by commas

Figures are printed as text, or with --json as one JSON object keyed by the analyser's fields
(fundamentalHz, percentFlicker, flickerIndex, svm, jeitaDb, ..., pstLM), ratios as fractions.
Exit status: 0 done, 1 the command failed (file, meter), 2 wrong command line.
)";

}  // namespace

int main(int argc, char** argv) {
    using namespace quavix::cli;
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        std::fprintf(stderr, "%s", kUsage);
        return kExitUsage;
    }
    if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        std::printf("%s", kUsage);
        return 0;
    }
    const std::map<std::string, int (*)(const std::vector<std::string>&)> commands = {
        {"analyse", RunAnalyse}, {"devices", RunDevices},   {"illuminance", RunIlluminance},
        {"measure", RunMeasure}, {"pstlm", RunPstLM},       {"watch", RunWatch}};
    const auto command = commands.find(words[0]);
    try {
        if (command == commands.end()) throw CliError{kExitUsage, "unknown command \"" + words[0] + "\" (try --help)"};
        return command->second(std::vector<std::string>(words.begin() + 1, words.end()));
    } catch (const CliError& error) {
        std::fprintf(stderr, "quavix-cli: %s\n", error.message.c_str());
        return error.exitCode;
    }
}
