#include "TestMain.h"
#include "base/AllocatorBounds.h"

#include <QTest>
#include <QThread>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

/// Bytes held in blocks with a mapping of their own.
std::size_t mapped()
{
    return mallinfo2().hblkhd;
}

/// A block of `size` written through, so that it is neither left out nor left untouched.
void* touched(std::size_t size)
{
    void* volatile block = std::malloc(size);
    std::memset(block, 1, size);
    return block;
}

struct Found {
    bool ownMapping = false; ///< the block after the large one had a mapping of its own
    bool givenBack = false; ///< and freeing it gave the mapping back
};

/// Frees a large block, then makes and frees one of a few times the
/// allocator's figure: where does it come from?
Found afterALargeBlock()
{
    std::free(touched(8u << 20));
    const std::size_t before = mapped();
    void* block = touched(4 * allocatorbounds::largeBlock);
    Found found;
    found.ownMapping = mapped() >= before + 4 * allocatorbounds::largeBlock;
    std::free(block);
    found.givenBack = mapped() == before;
    return found;
}

} // namespace

class TestAllocatorBounds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { allocatorbounds::install(); }

    // A large block freed does not move the figure from which blocks get a
    // mapping of their own (by default the allocator raises it to that
    // block's size): a block of half a megabyte made afterwards, on this
    // thread or another (whose arena is its own), still gets one and gives
    // it back when freed, instead of staying in that thread's heap.
    void largeBlocksKeepMappingsOfTheirOwn_data()
    {
        QTest::addColumn<bool>("otherThread");
        QTest::newRow("this thread") << false;
        QTest::newRow("another thread") << true;
    }
    void largeBlocksKeepMappingsOfTheirOwn()
    {
        QFETCH(bool, otherThread);
        Found found;
        if (otherThread) {
            std::unique_ptr<QThread> thread(QThread::create([&found] { found = afterALargeBlock(); }));
            thread->start();
            QVERIFY(thread->wait(10'000));
        } else {
            found = afterALargeBlock();
        }
        QVERIFY(found.ownMapping);
        QVERIFY(found.givenBack);
    }
};

TOLVA_TEST_GUILESS_MAIN(TestAllocatorBounds)
#include "tst_AllocatorBounds.moc"
