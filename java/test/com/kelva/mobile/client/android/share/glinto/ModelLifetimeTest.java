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

    /** A way to make a wrapper from a photo of ONE_PHOTO that holds a reference of its own. */
    record Wrap(String name, Function<GlintoPhoto, List<? extends GlintoModel>> make) {
        @Override
        public String toString() {
            return name;
        }
    }

    static Stream<Wrap> wraps() {
        return Stream.of(
                new Wrap("the owner", photo -> List.of(photo.getOwner())),
                new Wrap("a copy of the owner", photo -> {
                    try (GlintoPerson owner = photo.getOwner()) {
                        return List.of(owner.copy());
                    }
                }),
                new Wrap("the comments", GlintoPhoto::getComments));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("wraps")
    void wrapsAndClosesGiveEveryReferenceBack(Wrap wrap) {
        int globals = TestParser.globalReferences();
        assertNotEquals(-1, globals, "the VM cannot count its global references");
        try (GlintoActivityComposite feed = TestParser.first("activity", ONE_PHOTO, GlintoActivityComposite::new)) {
            List<GlintoPhoto> photos = feed.getPhotoList();
            GlintoPhoto photo = photos.get(0);
            for (int k = 0; k < CYCLES; k++) {
                List<? extends GlintoModel> made = wrap.make().apply(photo);
                assertTrue(made.stream().noneMatch(GlintoModel::isClosed));
                GlintoModel.closeAll(made);
            }
            // What the photo holds is still whole for it.
            try (GlintoPerson owner = photo.getOwner()) {
                assertEquals("o0@N01", owner.getNsid());
            }
            GlintoModel.closeAll(photos);
        }
        assertEquals(globals, TestParser.globalReferences(), "global references");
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
            }
            assertEquals(PHOTOS, photos.size());
            assertEquals(PHOTOS / 10, people.size());
            for (int k = 0; k < PHOTOS; k++) {
                GlintoPhoto photo = photos.get(k);
                assertEquals(String.valueOf(100000 + k), photo.getId());
                try (GlintoPerson owner = photo.getOwner()) {
                    assertEquals("o" + k / 10 + "@N01", owner.getNsid());
                }
                List<GlintoComment> comments = photo.getComments();
                assertEquals(List.of("a0@N01", "a1@N01"), ModelTable.each(comments, c ->
                        ModelTable.with(c.getAuthor(), GlintoPerson::getNsid)));
            }
            assertEquals("owner 49", people.get(49).getUserName());
            GlintoModel.closeAll(photos);
            GlintoModel.closeAll(people);
        }
        assertEquals(globals, TestParser.globalReferences(), "global references");
    }
}
