// The six jobs of the M20 pages: commit, save, import and the three factory resets.
// Configuration images are opaque: exactly the family's image size, copied as they are,
// except that a driver image carries the level-and-lighting record in bytes 160..163.
#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/AtomicFile.h"
#include "sessions/m20/M20Settings.h"

using contract::M20Export;

namespace {

constexpr int kSourceUserFile = 0;
constexpr int kSourceFactoryFile = 1;
constexpr uint32_t kSaveSettleMs = 100;

// The file's bytes, at most `limit` + 1 of them (enough to tell a longer file); nothing
// when it cannot be read.
std::optional<std::vector<uint8_t>> readImageFile(const std::filesystem::path& path, size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<uint8_t> bytes(limit + 1, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return std::nullopt;
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace

M20JobResult M20Settings::RunJob(int job) {
    m_writer.drain();  // every direct write the user made before asking for the job goes first
    m_unsavedFile.clear();
    m_fileError.clear();
    M20JobResult result;
    result.ran = true;
    switch (job) {
        case 0:
            result.ok = commit();
            break;
        case 1:
            result = resetFromFactoryFile(1);
            break;
        case 2:
            result.ok = save();
            break;
        case 3:
            result = importImage(configPath, kSourceUserFile);
            break;
        case 4:
            result = resetFromFactoryFile(2);
            break;
        case 5:
            result = resetFromFactoryFile(3);
            break;
        default:
            result.ran = false;
    }
    result.unsavedFile = m_unsavedFile;
    result.fileError = m_fileError;
    return result;
}

bool M20Settings::commit() {
    const Family f = family();
    const uint64_t changesSeen = m_changes.load();  // the job drained every write made before
    bool committed = false;
    if (m_traits.levelAndLightingRecord) {
        if (!connected)
            return false;
        const bool recordWritten = m_manager.writeDriverLighting(driverRecord);
        committed = m_manager.commitM20(f) && recordWritten;
        // The record file opens the mouse next time: it keeps only a record the mouse took.
        // A refused record stays in the program, shown as not yet written.
        if (committed)
            keepDriverRecord();
    } else {
        committed = openDevice() && m_manager.commitM20(f);
    }
    if (committed)
        m_committedChanges = changesSeen;
    return committed;
}

bool M20Settings::save() {
    if (m_traits.levelAndLightingRecord && !connected)
        return false;
    if (!openDevice())
        return false;
    std::vector<uint8_t> image(m_traits.imageSize, 0);
    const int read = m_manager.m20<M20Export::Device_Get_Device_Data>(family(), image.data(),
                                                                      static_cast<int>(image.size()));
    m_services.clock->sleepMs(kSaveSettleMs);
    if (read != 0)
        return false;
    if (m_traits.levelAndLightingRecord)
        std::copy(driverRecord.begin(), driverRecord.end(), image.begin() + kDriverRecordImageOffset);
    if (platform::writeFileAtomically(configPath, image, m_fileError))
        return true;
    m_unsavedFile = configPath;
    return false;
}

void M20Settings::keepDriverRecord() {
    std::error_code error;
    if (!saveDriverRecord(m_services.macroFolder, driverRecord, &error)) {
        m_unsavedFile = m_services.macroFolder / kDriverRecordFileName;
        m_fileError = error;
    }
}

M20JobResult M20Settings::importImage(const std::filesystem::path& file, int sourceFlag) {
    M20JobResult result;
    result.ran = true;
    const std::optional<std::vector<uint8_t>> image = readImageFile(file, m_traits.imageSize);
    if (!image)
        return result;  // a file that cannot be read changes nothing
    if (image->size() != m_traits.imageSize) {
        // A cut or padded image would corrupt the mouse's configuration.
        result.message = M20JobMessage::WrongImageSize;
        return result;
    }
    const DriverCode recordBefore = driverRecord;
    if (m_traits.levelAndLightingRecord) {
        // The image brings its own record; the device opens with it.
        std::copy_n(image->begin() + kDriverRecordImageOffset, 4, driverRecord.begin());
    }
    if (!openDevice() || m_manager.m20<M20Export::Device_Set_Device_Data>(
                             family(), image->data(), static_cast<int>(image->size()), sourceFlag) != 0) {
        // Refused: the mouse keeps what it held, and so do the store and the driver's record;
        // the page stays usable as long as the mouse still opens (with its own record again).
        driverRecord = recordBefore;
        connected = openDevice() && connected;
        return result;
    }
    connected = false;  // the page stays disabled until the device reads back
    m_services.clock->sleepMs(m_traits.importSettleMs);

    m_readingBack = true;
    for (int attempt = 0; attempt < kReadBackTries && !result.ok; ++attempt) {
        if (attempt > 0)
            m_services.clock->sleepMs(kReadBackIntervalMs);
        result.ok = readAllOnce();
    }
    m_readingBack = false;
    if (m_traits.levelAndLightingRecord)
        keepDriverRecord();
    return result;
}

M20JobResult M20Settings::resetFromFactoryFile(int k) {
    M20JobResult result = importImage(factoryFilePath(k), kSourceFactoryFile);
    // A reset that did not happen (no factory file, a refused write) leaves Windows' pointer
    // settings as they were too.
    if (result.ok)
        ResetPointerSettings(*m_services.pointer, *m_services.pointerSystem);
    return result;
}
