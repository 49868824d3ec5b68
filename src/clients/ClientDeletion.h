#pragma once

#include "model/Client.h"

class TimerService;

// Deleting a client. A client with invoices, or with time billed on any invoice, stays: its
// invoices must keep their entries. Otherwise its projects and their entries go with it.
namespace ClientDeletion {

bool isDeletionBlocked(const Client& client);

// The refusal: "Client has invoices" / "Delete Harbor's invoices first."
QString blockedTitle();
QString blockedMessage(const Client& client);
// The confirmation: "Delete Harbor?", its one action and its message.
QString confirmationTitle(const Client& client);
QString confirmationAction();
QString confirmationMessage();

// Stops the timer first when it runs on one of the client's projects, deletes the client with its
// projects and entries, saves, and lets the timer re-check its running entry. A client that is
// blocked by now, or gone, is left alone.
void deleteClient(TimerService& timer, const ClientPtr& client);

} // namespace ClientDeletion
