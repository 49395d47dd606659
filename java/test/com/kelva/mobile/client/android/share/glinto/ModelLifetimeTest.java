package com.kelva.mobile.client.android.share.glinto;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.List;
import java.util.function.Function;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * References and JNI references over many wrappers: every wrapper a getter makes gives its
 * reference back when closed, and no native keeps a global reference. Under the ASan build
 * (leak check on at the JVM's exit) a reference kept by a wrapper would leave its object
 * unreachable and reported.
 */
class ModelLifetimeTest {
    private static final int CYCLES = 100_000;
    private static final int PHOTOS = 500;
    /**
     * The VM's own threads take and drop a few global references of their own meanwhile; a
     * native that kept one would keep one a call, a hundred thousand here.
     */
    private static final int VM_GLOBALS = 8;

    /** A feed of photos, ten an item, each photo with its owner and two comments by other members. */
    static String feed(int photos) {
        StringBuilder json = new StringBuilder("{\"photos\": {\"photo\": [");
        for (int item = 0; item * 10 < photos; item++) {
            String owner = "o" + item + "@N01";
            json.append(item == 0 ? "" : ", ").append("{\"owner\": \"").append(owner).append("\", \"ownername\": \"owner ")
                    .append(item).append("\", \"count\": 10, \"photos\": [");
            for (int k = 0; k < 10 && item * 10 + k < photos; k++) {
                int id = 100000 + item * 10 + k;
                json.append(k == 0 ? "" : ", ").append("{\"id\": \"").append(id).append("\", \"owner\": \"").append(owner)
                        .append("\", \"ownername\": \"owner ").append(item)
                        .append("\", \"secret\": \"s\", \"server\": \"1\", \"farm\": 1, \"title\": \"t\", \"comments\": [");
                for (int c = 0; c < 2; c++) {
                    json.append(c == 0 ? "" : ", ").append("{\"id\": \"").append(id).append('-').append(c)
                            .append("\", \"author\": \"a").append(c).append("@N01\", \"authorname\": \"author ")
                            .append(c).append("\", \"_content\": \"c\", \"datecreate\": \"1700000000\"}");
                }
                json.append("]}");
            }
            json.append("]}");
        }
        return json.append("]}}").toString();
    }

    static final String ONE_PHOTO = feed(1);

    /** A way to make wrappers from a photo of ONE_PHOTO, and the objects whose counts it must keep. */
    record Wrap(String name, Function<GlintoPhoto, List<? extends GlintoModel>> make,
            Function<GlintoPhoto, List<? extends GlintoModel>> held) {
        @Override
        public String toString() {
            return name;
        }
    }

    static Stream<Wrap> wraps() {
        Function<GlintoPhoto, List<? extends GlintoModel>> owner = photo -> List.of(photo.getOwner());
        return Stream.of(
                new Wrap("the owner", owner, owner),
                new Wrap("a copy of the owner", photo -> {
                    try (GlintoPerson o = photo.getOwner()) {
                        GlintoPerson copy = o.copy();
                        // A copy is fresh: its wrapper's is its only reference.
                        assertEquals(1, TestParser.references(copy));
                        return List.of(copy);
                    }
                }, owner),
                new Wrap("the comments", GlintoPhoto::getComments, GlintoPhoto::getComments));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("wraps")
    void wrapsAndClosesGiveEveryReferenceBack(Wrap wrap) {
        try (GlintoActivityComposite feed = TestParser.first("activity", ONE_PHOTO, GlintoActivityComposite::new)) {
            List<GlintoPhoto> photos = feed.getPhotoList();
            GlintoPhoto photo = photos.get(0);
            // Wrappers of what the photo holds, whose counts the cycles must leave as they are.
            List<? extends GlintoModel> held = wrap.held().apply(photo);
            List<Integer> counts = held.stream().map(TestParser::references).toList();
            int photoCount = TestParser.references(photo);
            int globals = TestParser.globalReferences();
            assertNotEquals(-1, globals, "the VM cannot count its global references");
            cycle(wrap, photo, CYCLES);
            assertGlobalsWithin(globals);
            assertEquals(counts, held.stream().map(TestParser::references).toList(), "references of what it holds");
            assertEquals(photoCount, TestParser.references(photo), "references of the photo");
            GlintoModel.closeAll(held);
            GlintoModel.closeAll(photos);
        }
    }

    private static void cycle(Wrap wrap, GlintoPhoto photo, int cycles) {
        for (int k = 0; k < cycles; k++) {
            List<? extends GlintoModel> made = wrap.make().apply(photo);
            assertTrue(made.stream().noneMatch(GlintoModel::isClosed));
            GlintoModel.closeAll(made);
        }
    }

    @Test
    void listsOfFiveHundredWithNestedOwnersOutliveTheirFeed() {
        String text = feed(PHOTOS);
        int globals = TestParser.globalReferences();
        for (int round = 0; round < 3; round++) {
            List<GlintoPhoto> photos;
            List<GlintoPerson> people;
            try (GlintoActivityComposite feed = TestParser.first("activity", text, GlintoActivityComposite::new)) {
                photos = feed.getPhotoList();
                people = feed.getPersonList();
                // Each held by the feed's list and by its wrapper.
                assertEquals(2, TestParser.references(photos.get(PHOTOS - 1)));
            }
            assertEquals(PHOTOS, photos.size());
            assertEquals(PHOTOS / 10, people.size());
            for (int k = 0; k < PHOTOS; k++) {
                GlintoPhoto photo = photos.get(k);
                // The feed is gone: the wrapper's reference is the photo's only one.
                assertEquals(1, TestParser.references(photo));
                assertEquals(String.valueOf(100000 + k), photo.getId());
                try (GlintoPerson owner = photo.getOwner()) {
                    assertEquals("o" + k / 10 + "@N01", owner.getNsid());
                    assertEquals(2, TestParser.references(owner), "the photo's and the wrapper's");
                }
                List<GlintoComment> comments = photo.getComments();
                assertEquals(List.of("a0@N01", "a1@N01"), ModelTable.each(comments, c ->
                        ModelTable.with(c.getAuthor(), GlintoPerson::getNsid)));
            }
            assertEquals("owner 49", people.get(49).getUserName());
            assertEquals(1, TestParser.references(people.get(49)));
            GlintoModel.closeAll(photos);
            GlintoModel.closeAll(people);
        }
        assertGlobalsWithin(globals);
    }

    private static void assertGlobalsWithin(int before) {
        int after = TestParser.globalReferences();
        assertTrue(after <= before + VM_GLOBALS, "global references grew from " + before + " to " + after);
    }
}
