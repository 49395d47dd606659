package com.kelva.mobile.client.android.share.glinto;

import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicReference;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * What reading a photo's fields from Java costs: every public getter of 500 photos of a search
 * reply of the local photo service, against a native that does nothing, called as often.
 *
 * <pre>
 * java -cp build/glinto.jar:build/bench/glinto-bench.jar -Djava.library.path=build \
 *     com.kelva.mobile.client.android.share.glinto.AccessorBench [rounds]
 * </pre>
 *
 * Run from the source tree (it starts tools/photoservice/serve.py). The seeded dataset shows
 * alice 33 photos, so the reply (every extra asked for) is parsed until 500 photo objects
 * are there: each is an object of its own, with the reply's values.
 */
public final class AccessorBench {
    static {
        System.loadLibrary("kelva_glinto");
        System.loadLibrary("glinto_testparser");
    }

    private static final int PHOTOS = 500;
    private static final String EXTRAS = "description,license,date_upload,date_taken,owner_name,icon_server,"
            + "original_format,last_update,geo,tags,machine_tags,o_dims,views,media,path_alias,url_t,url_m,url_l,"
            + "url_o,count_faves,count_comments,isfavorite,visibility,usage,can_comment,can_addmeta,can_favorite,"
            + "safety_level,video_duration,title_at_mention,sharing,sizes,secret_h,secret_k,icon_urls,foursquare";

    private static native long[] parse(String parser, byte[] json);

    /** Does nothing: a native call of an accessor's shape. */
    native int trivial(long handle);

    private static long sink;

    private AccessorBench() {
    }

    /** The 40 getters of numbers and flags. */
    static void readNumbers(GlintoPhoto p) {
        long h = (long) p.getLongitude() + (long) p.getLatitude() + p.getVideoDuration() + (p.isMediaReady() ? 1 : 0);
        h += p.hasPeople() + p.canFavorite() + p.canComment() + p.canAddMetadata() + p.canPublicComment()
                + p.canPublicAddMetadata() + p.isPermissionToComment() + p.isPermissionToAddMetadata() + p.isPublic()
                + p.canShare() + p.canPrint() + p.canBlog() + p.canDownload() + p.isFriend() + p.isFamily()
                + p.isFavorite();
        h += p.getOriginalHeight() + p.getOriginalWidth() + p.getHeight() + p.getWidth() + p.getFavCount()
                + p.getViewCount() + p.getCommentCount() + p.getAvailableSizes();
        h += p.getUploadedDate() + p.getLastUpdated() + p.getPostedDate() + p.getLicense() + p.getModerationMode()
                + p.getHiddenInfo() + p.getContentType() + p.getSafetyLevel() + p.getRotation()
                + p.getTakenGranularity() + p.getFarm() + (p.isVideo() ? 1 : 0);
        sink += h;
    }

    /** The 20 getters of texts, the image address among them. */
    static void readTexts(GlintoPhoto p) {
        long h = 0;
        for (String text : new String[] {p.getVenueId(), p.getWoeId(), p.getPlaceId(), p.getNeighbourhood(),
            p.getRegion(), p.getLocality(), p.getVenue(), p.getTitle(), p.getDescription(), p.getSecret(), p.getId(),
            p.getServer(), p.getOriginalFormat(), p.getOriginalSecret(), p.getTakenDate(), p.getUrl(1024),
            p.getUrl(75), p.getUrl(500), p.getUrl(2048), p.getUrl(4096)}) {
            h += text == null ? 0 : text.length();
        }
        sink += h;
    }

    /** The 6 getters of objects and lists, each wrapper made closed again. */
    static void readObjects(GlintoPhoto p) {
        long h = 0;
        try (GlintoPerson owner = p.getOwner()) {
            h += owner == null ? 0 : 1;
        }
        GlintoVideoInfo video = p.getVideoInfo();
        if (video != null) {
            video.close();
        }
        for (List<? extends GlintoModel> list : List.of(nullToEmpty(p.getTitleEntityList()),
                nullToEmpty(p.getShareServices()), nullToEmpty(p.getFaves()), nullToEmpty(p.getComments()))) {
            h += list.size();
            GlintoModel.closeAll(list);
        }
        sink += h;
    }

    private static <T> List<T> nullToEmpty(List<T> list) {
        return list == null ? List.of() : list;
    }

    public static void main(String[] args) throws Exception {
        int rounds = args.length > 0 ? Integer.parseInt(args[0]) : 40;
        String reply = searchReply();
        List<GlintoPhoto> photos = new ArrayList<>();
        while (photos.size() < PHOTOS) {
            for (long handle : parse("photos", reply.getBytes(StandardCharsets.UTF_8))) {
                GlintoPhoto photo = new GlintoPhoto(handle);
                if (photos.size() < PHOTOS) {
                    photos.add(photo);
                } else {
                    photo.close();
                }
            }
        }
        AccessorBench probe = new AccessorBench();
        long[] handles = photos.stream().mapToLong(GlintoModel::handle).toArray();
        List<Kind> kinds = List.of(new Kind("numbers and flags", 40, AccessorBench::readNumbers),
                new Kind("texts", 20, AccessorBench::readTexts), new Kind("objects and lists", 6,
                        AccessorBench::readObjects));
        // Warm both loops up for the JIT, then time them alternately.
        for (int r = 0; r < 5; r++) {
            for (Kind k : kinds) {
                k.round(photos);
                trivialRound(probe, handles, k.calls);
            }
        }
        for (int r = 0; r < rounds; r++) {
            for (Kind k : kinds) {
                long t0 = System.nanoTime();
                k.round(photos);
                long t1 = System.nanoTime();
                trivialRound(probe, handles, k.calls);
                long t2 = System.nanoTime();
                k.accessors += t1 - t0;
                k.trivial += t2 - t1;
            }
        }
        GlintoModel.closeAll(photos);
        System.out.printf("%d photos of a search reply, %d rounds; microseconds a call:%n", PHOTOS, rounds);
        System.out.printf("%-20s %6s %10s %10s %7s%n", "getters", "calls", "accessor", "trivial", "ratio");
        long accessors = 0;
        long trivial = 0;
        int calls = 0;
        for (Kind k : kinds) {
            long total = (long) rounds * PHOTOS * k.calls;
            System.out.printf("%-20s %6d %10.3f %10.3f %7.1f%n", k.name, k.calls, k.accessors / 1000.0 / total,
                    k.trivial / 1000.0 / total, (double) k.accessors / k.trivial);
            accessors += k.accessors;
            trivial += k.trivial;
            calls += k.calls;
        }
        long total = (long) rounds * PHOTOS * calls;
        System.out.printf("%-20s %6d %10.3f %10.3f %7.1f%n", "every field", calls, accessors / 1000.0 / total,
                trivial / 1000.0 / total, (double) accessors / trivial);
        System.out.printf("every field of one photo: %.1f us%n", accessors / 1000.0 / rounds / PHOTOS);
        if (sink == 42) {
            System.out.println();
        }
    }

    /** A group of getters, timed together. */
    private static final class Kind {
        final String name;
        final int calls;
        final java.util.function.Consumer<GlintoPhoto> read;
        long accessors;
        long trivial;

        Kind(String name, int calls, java.util.function.Consumer<GlintoPhoto> read) {
            this.name = name;
            this.calls = calls;
            this.read = read;
        }

        void round(List<GlintoPhoto> photos) {
            for (GlintoPhoto p : photos) {
                read.accept(p);
            }
        }
    }

    private static void trivialRound(AccessorBench probe, long[] handles, int perPhoto) {
        long h = 0;
        for (long handle : handles) {
            for (int k = 0; k < perPhoto; k++) {
                h += probe.trivial(handle);
            }
        }
        sink += h;
    }

    /** Alice's search with every extra, from a local photo service started and stopped here. */
    private static String searchReply() throws Exception {
        Path root = Path.of(System.getProperty("glinto.source.dir", "."));
        Process service = new ProcessBuilder("python3", root.resolve("tools/photoservice/serve.py").toString(),
                "--port", "0", "--watch-stdin").redirectError(ProcessBuilder.Redirect.DISCARD).start();
        try {
            String ready = new BufferedReader(new InputStreamReader(service.getInputStream(), StandardCharsets.UTF_8))
                    .readLine();
            String config = Files.readString(root.resolve("tools/photoservice/config.json"));
            // The first consumer, and alice, the first user.
            try (Glinto glinto = new Glinto()) {
                glinto.setApiEndpoint(first(ready, "\"rest\": \"([^\"]+)\""));
                glinto.setApplication(first(config, "\"key\": \"([^\"]+)\""), first(config, "\"secret\": \"([^\"]+)\""));
                glinto.setToken(first(config, "\"token\": \"([^\"]+)\""), first(config, "\"token_secret\": \"([^\"]+)\""));
                glinto.start();
                AtomicReference<byte[]> body = new AtomicReference<>();
                GlintoCall call = glinto.call("glinto.photos.search", Map.of("per_page", "500", "extras", EXTRAS),
                        r -> body.set(r.isOk() ? r.content() : null));
                if (!call.await(60, TimeUnit.SECONDS) || body.get() == null) {
                    throw new IllegalStateException("no search reply from the photo service");
                }
                glinto.stop();
                return new String(body.get(), StandardCharsets.UTF_8);
            }
        } finally {
            service.getOutputStream().close();
            service.waitFor(10, TimeUnit.SECONDS);
            service.destroy();
        }
    }

    private static String first(String text, String pattern) {
        Matcher m = Pattern.compile(pattern).matcher(text);
        if (!m.find()) {
            throw new IllegalStateException("no " + pattern);
        }
        return m.group(1);
    }
}
