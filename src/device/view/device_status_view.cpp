/// @brief The device status frame: a tree of the attached meters with their identity and calibration.
#include "device/view/device_status_view.h"

#include "device/device_list.h"

#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>
#include <string_view>
#include <utility>

namespace quavix {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kFamilyNames = {{
    {"TX6-K", "RG-810"},
    {"DV1-B", "RG-810V"},
}};

// The model name is written here and read only on the user-interface thread once the record is
// listed, so renaming it needs no lock.
void GiveFamilyName(DeviceRecord& record) {
    for (const auto& [model, family] : kFamilyNames) {
        if (record.modelName == model) {
            record.modelName = family;
            return;
        }
    }
}

}  // namespace

DeviceStatusView::DeviceStatusView(DeviceList& list, QWidget* parent)
    : QWidget(parent), list_(list), treeView_(new QTreeWidget(this)), treeBuilder_(*treeView_) {
    treeView_->setObjectName("tree");
    treeView_->setIndentation(19);
    treeView_->setHeaderHidden(true);
    treeView_->setColumnCount(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(treeView_);
}

void DeviceStatusView::RefreshList() {
    CollectDevices();
    for (const auto& record : deviceItems_) GiveFamilyName(*record);
    treeBuilder_.BuildNormal(deviceItems_);
}

void DeviceStatusView::RefreshGrouped() {
    CollectDevices();
    treeBuilder_.BuildGrouped(deviceItems_);
}

std::shared_ptr<DeviceRecord> DeviceStatusView::SelectedDevice() const { return treeBuilder_.Selected(deviceItems_); }

void DeviceStatusView::CollectDevices() {
    deviceItems_.clear();
    for (auto record = list_.Head(); record; record = list_.Next(*record)) deviceItems_.push_back(record);
}

}  // namespace quavix
