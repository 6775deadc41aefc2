/// @brief Chooses the meter to mount: the one in the asked fixture place, else the one selected in the tree.
#include "device/view/mount_target_chooser.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>

namespace quavix {

MountTargetChooser::MountTargetChooser(QTreeWidget& tree, const DeviceItems& items) : tree_(tree), items_(items) { tree.clear(); }

std::shared_ptr<DeviceRecord> MountTargetChooser::FindMountTarget(int key) const {
    const auto inPlace = std::find_if(items_.begin(), items_.end(), [key](const auto& r) {
        return DeviceTreeBuilder::HasQuadrant(*r) && r->fixtureInfo.id == key;
    });
    if (inPlace != items_.end()) return *inPlace;

    const QTreeWidgetItem* node = tree_.selectedItems().value(0);
    if (node == nullptr) return nullptr;
    // A top node's text is the serial number; a detail line starts with its label, so a
    // selected detail line names no meter.
    const QString serial = node->text(0).left(8);
    const auto chosen = std::find_if(items_.begin(), items_.end(),
                                     [&](const auto& r) { return DeviceTreeBuilder::NodeTitle(*r) == serial; });
    return chosen == items_.end() ? nullptr : *chosen;
}

}  // namespace quavix
