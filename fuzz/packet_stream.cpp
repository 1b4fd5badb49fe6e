/*
 * Turns fuzz bytes into packet records and writes them back in the same layout: two header bytes
 * (source, length) and then the packet bytes. AppendPacket and AppendEndTurn build inputs that
 * ParseRecords reads back.
 */
#include "packet_stream.h"

std::vector<SRecord> ParseRecords(const uint8_t* data, size_t size)
{
    std::vector<SRecord> records;
    size_t pos = 0;
    // Both header bytes must fit, so a single trailing byte is dropped.
    while (pos + 2 <= size) {
        SRecord r;
        r.localEndTurn = data[pos] == LocalEndTurn;
        r.connection = data[pos] % FuzzConnections;
        const size_t length = data[pos + 1];
        pos += 2;
        // A length past the end is cut to what is left: length 10 with 4 bytes left takes 4.
        const size_t take = length < size - pos ? length : size - pos;
        r.data.assign(data + pos, data + pos + take);
        pos += take;
        records.push_back(std::move(r));
    }
    return records;
}

void AppendPacket(std::vector<unsigned char>& input, int connection, const std::vector<unsigned char>& bytes)
{
    input.push_back(static_cast<unsigned char>(connection % FuzzConnections));
    input.push_back(static_cast<unsigned char>(bytes.size()));
    input.insert(input.end(), bytes.begin(), bytes.end());
}

void AppendEndTurn(std::vector<unsigned char>& input)
{
    input.push_back(LocalEndTurn);
    // A zero length, so the end-turn record carries no bytes.
    input.push_back(0);
}
