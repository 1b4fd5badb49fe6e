// An endpoint that never touches the network, linked into the fuzz targets in place of the real one.
//
// It keeps the real endpoint's interface and its rules for what may be sent, hands out no packets of its own,
// and keeps every message the game queued so that the fuzz targets can look at what a machine said.
#pragma once

#include <set>
#include <vector>

struct SSentMessage {
    std::vector<unsigned char> data;
    int target;
    bool broadcast;
};

// Every message sent through any endpoint since the last call of ClearSentMessages, in order.
const std::vector<SSentMessage>& SentMessages();
void ClearSentMessages();

// The connections the host turned away since the last call; the real endpoint closes them, and nothing more
// arrives from them.
std::set<int> TakeRefusedConnections();
