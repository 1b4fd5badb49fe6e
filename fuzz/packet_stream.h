// The input of the host and client fuzz targets: what one machine's endpoint hands out, packet by packet.
//
// An input is a run of records, each one byte saying where the packet comes from, one byte with its length
// and then that many bytes (the last record may be cut short by the end of the input). The first byte's low
// three bits are the connection number on the host; a client hears only the host, connection 0. The value
// LocalEndTurn instead means that this machine's own player ends the turn, as with the End Turn button, and
// the length and packet bytes then follow as for any record and are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint8_t LocalEndTurn = 0xFF;
constexpr int FuzzConnections = 8;

struct SRecord {
    bool localEndTurn = false;
    int connection = 0;
    std::vector<unsigned char> data;
};

std::vector<SRecord> ParseRecords(const uint8_t* data, size_t size);

// Appends a record for the packet `bytes` (at most 255 of them) from this connection, or for the local end of
// a turn.
void AppendPacket(std::vector<unsigned char>& input, int connection, const std::vector<unsigned char>& bytes);
void AppendEndTurn(std::vector<unsigned char>& input);
