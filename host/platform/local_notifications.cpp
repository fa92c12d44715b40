/*
 * Set, IsSet and Get all go through the same service slot for this type, and Get hands it the
 * message that names the call to make at start-up.
 */
#include "host/platform/local_notifications.h"

#include "host/core/service_slot.h"

namespace host {

void LocalNotifications::Set(LocalNotifications* service) {
    ServiceSlot<LocalNotifications>::Set(service);
}

bool LocalNotifications::IsSet() {
    return ServiceSlot<LocalNotifications>::IsSet();
}

LocalNotifications& LocalNotifications::Get() {
    return ServiceSlot<LocalNotifications>::Get(
        "host::LocalNotifications::Get(): no notification service installed. Call "
        "host::LocalNotifications::Set() at start-up (StoredNotifications in the game, "
        "RecordingNotifications in tests).\n");
}

}  // namespace host
