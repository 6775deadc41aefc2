/// @brief Quavix: the desktop program. "--simulate SPEC" attaches a simulated meter.
#include "capture/pacing_timer.h"
#include "config/usb_ids.h"
#include "device/libusb/libusb_bridge.h"
#include "device/simulation/simulated_bridge.h"
#include "device/simulation/simulation_text.h"
#include "ui/prompter.h"
#include "shell/main_window.h"
#include "shell/single_instance.h"
#include "shell/start_checks.h"
#include "ui/skin.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace {

// The bridge the meters are reached through: one simulated meter, or the USB bus.
std::unique_ptr<quavix::UsbBridge> OpenBridge(const QCommandLineParser& args) {
    using namespace quavix;
    if (args.isSet("simulate")) {
        const auto parsed = ParseSimulation(args.value("simulate").toStdString());
        if (!parsed.meter) {
            std::fprintf(stderr, "quavix: --simulate: cannot read the term \"%s\"%s%s\n", parsed.badTerm.c_str(),
                         parsed.problem.empty() ? "" : ": ", parsed.problem.c_str());
            return nullptr;
        }
        auto bridge = std::make_unique<SimulatedBridge>(SteadyDeviceClock());
        bridge->Attach(*parsed.meter);
        return bridge;
    }
    std::vector<UsbId> ids = DefaultUsbIds();
    std::vector<std::string> texts = ConfiguredUsbIds();
    for (const QString& text : args.values("usb-id")) texts.push_back(text.toStdString());
    for (const std::string& text : texts) {
        const auto id = ParseUsbId(text);
        if (!id) {
            std::fprintf(stderr, "quavix: \"%s\" is not a USB ID of the form VID:PID\n", text.c_str());
            return nullptr;
        }
        ids.push_back(*id);
    }
    auto bridge = LibusbBridge::Create(std::move(ids));
    if (!bridge) std::fprintf(stderr, "quavix: cannot reach the USB bus\n");
    return bridge;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication::setApplicationName("Quavix");
    QApplication::setApplicationVersion(QUAVIX_VERSION);
    QApplication::setDesktopFileName("org.quavix.Quavix");
    QCommandLineParser args;
    args.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);  // as Qt's own -platform, -style
    args.setApplicationDescription("Flicker measurement with a USB light meter.");
    args.addHelpOption();
    args.addVersionOption();
    args.addOption({"simulate", "Attach a simulated meter whose light is <spec> (as quavix-cli).", "spec"});
    args.addOption({"usb-id", "Also look for USB meters with this ID.", "vid:pid"});
    args.addOption({"start", "Start continuous capture as soon as a meter is mounted."});
    args.addPositionalArgument("file", "A data file or workbook to load on start.", "[file]");
    if (const std::optional<int> status = quavix::EndBeforeWindow(args, argc, argv)) return *status;
    const std::unique_ptr<quavix::GuardedApplication> app = quavix::CreateApplication(argc, argv);
    args.process(*app);
    if (args.positionalArguments().size() > 1) {
        std::fprintf(stderr, "quavix: only one file can be opened\n");
        return 1;
    }
    const QString file = args.positionalArguments().isEmpty()
                             ? QString()
                             : QFileInfo(args.positionalArguments().front()).absoluteFilePath();

    // One copy per user. A later copy hands its file to the first and ends before it has touched
    // the USB bus or started a monitor that would open the first copy's meters.
    using quavix::SingleInstance;
    const std::unique_ptr<SingleInstance> instance = SingleInstance::Claim(SingleInstance::kName);
    if (!instance) {
        if (SingleInstance::HandOver(SingleInstance::kName, file, std::chrono::seconds(10))) return 0;
        std::fprintf(stderr, "quavix: another copy of Quavix runs but does not answer\n");
        return 1;
    }

    // Shut-down order: the window (and with it the capture worker) goes first, then the device
    // list closes the meters, then the bridge.
    const std::unique_ptr<quavix::UsbBridge> bridge = OpenBridge(args);
    if (!bridge) return 1;
    quavix::DeviceList devices(*bridge);
    quavix::DialogPrompter prompter;
    quavix::MainWindow window(devices, prompter, quavix::CreatePeriodicTimer(std::chrono::seconds(1)),
                              {.startMonitor = true,
                               .skinFolder = quavix::SkinFolder(QApplication::applicationDirPath()),
                               .startOnMount = args.isSet("start"),
                               .openFile = file});
    // Every box is parented to the window from here on: centred on it and above it.
    prompter.SetParent(&window);
    instance->requested = [&window](const QString& handed) { window.ActivateFor(handed); };
    app->onEscapedException = [&window](const QString& what) { window.ReportEscapedException(what); };
    window.show();
    const int status = QApplication::exec();
    app->onEscapedException = nullptr;
    instance->requested = nullptr;
    return status;
}
