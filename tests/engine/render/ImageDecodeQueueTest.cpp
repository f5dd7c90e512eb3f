// Decodes on worker threads: results land on the main thread at a frame's start (or at once
// through finish), cancelled jobs never call back, refused images never reach a worker, and
// a chain of mipmaps built with the decode is what the upload sends.
#include "RenderFixture.h"
#include "TestImages.h"

#include "engine/core/Log.h"
#include "engine/render/ImageDecodeQueue.h"

#include <chrono>
#include <map>
#include <thread>

using namespace engine;
using rendertest::JPEG_16X8;
using rendertest::PNG_2X2;
using rendertest::RenderTest;

namespace {

std::vector<uint8_t> bytesOf(const uint8_t* data, size_t size) {
    return std::vector<uint8_t>(data, data + size);
}

class ImageDecodeQueueTest : public RenderTest {
  protected:
    ImageDecodeQueue::Ticket submit(std::vector<uint8_t> bytes, const std::string& name,
                                    bool mipmaps = false) {
        ImageDecodeQueue::Options options;
        options.mipmaps = mipmaps;
        return ImageDecodeQueue::submit(std::move(bytes), name, options,
                                        [this](ImageDecodeQueue::Result result) {
                                            mThreads[result.ticket] = std::this_thread::get_id();
                                            mCalls[result.ticket] += 1;
                                            mResults[result.ticket] = std::move(result);
                                        });
    }

    // Frames until every job is delivered; bounded so a lost job fails instead of hanging.
    void stepUntilDelivered() {
        for (int i = 0; i < 2000 && ImageDecodeQueue::pendingCount() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Engine::step(0.016f);
        }
        ASSERT_EQ(ImageDecodeQueue::pendingCount(), 0u);
    }

    std::map<ImageDecodeQueue::Ticket, std::thread::id> mThreads;
    std::map<ImageDecodeQueue::Ticket, int> mCalls;
    std::map<ImageDecodeQueue::Ticket, ImageDecodeQueue::Result> mResults;
};

TEST_F(ImageDecodeQueueTest, DecodesLandOnTheMainThreadAndCancelledOnesNever) {
    EXPECT_EQ(ImageDecodeQueue::mode(), ImageDecodeQueue::Mode::Threads);
    std::vector<ImageDecodeQueue::Ticket> tickets;
    for (int i = 0; i < 6; ++i)
        tickets.push_back(submit(bytesOf(JPEG_16X8, sizeof JPEG_16X8), "halves"));
    EXPECT_TRUE(mCalls.empty()) << "never within submit";
    ImageDecodeQueue::cancel(tickets[1]);
    EXPECT_FALSE(ImageDecodeQueue::pending(tickets[1]));

    // A take that cannot wait for the frame: delivered before finish returns.
    ImageDecodeQueue::finish(tickets[5]);
    ASSERT_EQ(mCalls[tickets[5]], 1);
    EXPECT_FALSE(ImageDecodeQueue::pending(tickets[5]));

    stepUntilDelivered();
    for (size_t i = 0; i < tickets.size(); ++i) {
        const ImageDecodeQueue::Ticket t = tickets[i];
        if (i == 1) {
            EXPECT_EQ(mCalls.count(t), 0u) << "cancelled";
            continue;
        }
        EXPECT_EQ(mCalls[t], 1) << i;
        EXPECT_EQ(mThreads[t], std::this_thread::get_id()) << i;
        const ImageDecodeQueue::Result& r = mResults[t];
        ASSERT_NE(r.texture, nullptr) << i;
        EXPECT_EQ(r.texture->width(), 16);
        EXPECT_EQ(r.texture->height(), 8);
        EXPECT_GT(r.texture->pixel(2, 4).r, 0.75f);
        EXPECT_TRUE(r.error.empty());
        EXPECT_GE(r.totalMs, r.mainThreadMs);
    }
    // Only finish may decode on the main thread; the first job went to a worker.
    EXPECT_TRUE(mResults[tickets[0]].offMainThread);
}

TEST_F(ImageDecodeQueueTest, RefusedImagesFailWithTheirLogLineAndNoWorker) {
    std::vector<uint8_t> huge = bytesOf(PNG_2X2, sizeof PNG_2X2);
    huge[16] = 0x00, huge[17] = 0x01; // width 65538
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* line;
    } cases[] = {
        {"empty", {}, "texture empty: no image data"},
        {"garbage", std::vector<uint8_t>(300, 0x5a), "texture garbage: cannot decode"},
        {"huge", huge, "texture huge: cannot decode"},
    };
    std::vector<ImageDecodeQueue::Ticket> tickets;
    LogCapture log;
    for (const auto& c : cases)
        tickets.push_back(submit(c.bytes, c.name));
    stepUntilDelivered();
    for (size_t i = 0; i < tickets.size(); ++i) {
        const ImageDecodeQueue::Result& r = mResults[tickets[i]];
        EXPECT_EQ(r.texture, nullptr) << cases[i].name;
        EXPECT_FALSE(r.offMainThread) << cases[i].name;
        EXPECT_NE(r.error.find(cases[i].line), std::string::npos) << r.error;
    }
    // The line is the caller's to log, where the image was wanted.
    EXPECT_FALSE(log.contains("texture huge"));
}

class RecordingDevice : public NullRenderDevice {
  public:
    void uploadMipLevel(uint32_t, int level, int width, int height, Texture::Format,
                        const uint8_t* rgba) override {
        levels.push_back({width, height, std::vector<uint8_t>(rgba, rgba + width * height * 4)});
        EXPECT_EQ(level, static_cast<int>(levels.size()));
    }
    std::vector<Texture::MipLevel> levels;
};

TEST_F(ImageDecodeQueueTest, MipmapsBuiltWithTheDecodeAreWhatTheUploadSends) {
    const ImageDecodeQueue::Ticket ticket =
        submit(bytesOf(JPEG_16X8, sizeof JPEG_16X8), "halves", true);
    stepUntilDelivered();
    std::shared_ptr<Texture> texture = mResults[ticket].texture;
    ASSERT_NE(texture, nullptr);
    const std::vector<Texture::MipLevel>* built = texture->prebuiltMipmaps();
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(built->size(), 4u); // 8x4, 4x2, 2x1, 1x1

    // The same chain the upload would have made itself.
    std::vector<Texture::MipLevel> expected;
    RenderDevice::mipmapChain(
        16, 8, texture->bottomUpPixels(), [&](int, int w, int h, const uint8_t* p) {
            expected.push_back({w, h, std::vector<uint8_t>(p, p + w * h * 4)});
        });
    texture->setFilter(Texture::Filter::Trilinear);
    RecordingDevice device;
    device.textureHandle(*texture);
    ASSERT_EQ(device.levels.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(device.levels[i].width, expected[i].width);
        EXPECT_EQ(device.levels[i].rgba, expected[i].rgba) << "level " << i + 1;
    }
    EXPECT_EQ(texture->prebuiltMipmaps(), nullptr) << "dropped once on the GPU";

    // A chain from elsewhere (the browser's worker) must fit the image, level by level.
    LogCapture log;
    std::vector<Texture::MipLevel> shortChain(expected.begin(), expected.begin() + 2);
    EXPECT_FALSE(texture->setMipmaps(shortChain));
    std::vector<Texture::MipLevel> wrong = expected;
    wrong[1].rgba.pop_back();
    EXPECT_FALSE(texture->setMipmaps(wrong));
    EXPECT_EQ(log.count("texture halves: 4 mipmap levels do not fit a 16x8 image"), 1);
    ASSERT_TRUE(texture->setMipmaps(expected));
    // New pixels: the chain no longer belongs to them.
    texture->setPixels(std::vector<uint8_t>(16 * 8 * 4, 0));
    EXPECT_EQ(texture->prebuiltMipmaps(), nullptr);
}

} // namespace
