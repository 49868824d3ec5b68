#pragma once

#include "model/BusinessProfile.h"

#include <functional>

class ProfileStore;

// Assigns the store's profile with `change` applied: the store writes it when it differs.
void editProfile(ProfileStore& profiles, const std::function<void(BusinessProfile&)>& change);
