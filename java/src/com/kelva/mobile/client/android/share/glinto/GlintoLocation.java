package com.kelva.mobile.client.android.share.glinto;

/**
 * A place: a geocode suggestion, or the place of given coordinates.
 */
public final class GlintoLocation extends GlintoModel {
    GlintoLocation(long handle) {
        super(handle);
    }

    /** The postal code, or null. */
    public String getZip() {
        return native_getZip(handle());
    }

    /** The Where On Earth id, or null. */
    public String getWoeid() {
        return native_getWoeid(handle());
    }

    /**
     * The kind of place: 0 locality, 1 neighbourhood, 2 the place of the coordinates asked
     * about, 3 venue (0 for a closed wrapper).
     */
    public int getType() {
        return native_getType(handle());
    }

    /** The state's short code, or null. */
    public String getStateShortCode() {
        return native_getStateShortCode(handle());
    }

    /** The state or region, or null. */
    public String getState() {
        return native_getState(handle());
    }

    /** The place's name, or null. */
    public String getName() {
        return native_getName(handle());
    }

    /** The longitude in degrees, or 0.0. */
    public double getLongitude() {
        return native_getLongitude(handle());
    }

    /** The latitude in degrees, or 0.0. */
    public double getLatitude() {
        return native_getLatitude(handle());
    }

    /** The country, or null. */
    public String getCountry() {
        return native_getCountry(handle());
    }

    /** The town or city, or null. */
    public String getCity() {
        return native_getCity(handle());
    }

    /** The street address, or null. */
    public String getAddress() {
        return native_getAddress(handle());
    }

    /**
     * Sets the postal code; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setZip(String value) {
        return native_setZip(handle(), value);
    }

    /**
     * Sets the Where On Earth id; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setWoeid(String value) {
        return native_setWoeid(handle(), value);
    }

    /**
     * Sets the kind of place.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setType(int value) {
        return native_setType(handle(), value);
    }

    /**
     * Sets the state's short code; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setStateShortCode(String value) {
        return native_setStateShortCode(handle(), value);
    }

    /**
     * Sets the state or region; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setState(String value) {
        return native_setState(handle(), value);
    }

    /**
     * Sets the place's name; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setName(String value) {
        return native_setName(handle(), value);
    }

    /**
     * Sets the longitude in degrees.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setLongitude(double value) {
        return native_setLongitude(handle(), value);
    }

    /**
     * Sets the latitude in degrees.
     * @return true when stored; false for a closed wrapper
     */
    public boolean setLatitude(double value) {
        return native_setLatitude(handle(), value);
    }

    /**
     * Sets the country; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setCountry(String value) {
        return native_setCountry(handle(), value);
    }

    /**
     * Sets the town or city; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setCity(String value) {
        return native_setCity(handle(), value);
    }

    /**
     * Sets the street address; null clears it.
     * @return true when stored; false for a closed wrapper or when the text cannot be copied
     */
    public boolean setAddress(String value) {
        return native_setAddress(handle(), value);
    }

    /**
     * A new place with the same fields, in a new wrapper (close it too); null for a closed
     * wrapper or when memory runs out.
     */
    public GlintoLocation copy() {
        return native_copy(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoLocation.natives
    native java.lang.String native_getZip(long p0);
    native java.lang.String native_getWoeid(long p0);
    native int native_getType(long p0);
    native java.lang.String native_getStateShortCode(long p0);
    native java.lang.String native_getState(long p0);
    native java.lang.String native_getName(long p0);
    native double native_getLongitude(long p0);
    native double native_getLatitude(long p0);
    native java.lang.String native_getCountry(long p0);
    native java.lang.String native_getCity(long p0);
    native java.lang.String native_getAddress(long p0);
    native boolean native_setZip(long p0, java.lang.String p1);
    native boolean native_setWoeid(long p0, java.lang.String p1);
    native boolean native_setType(long p0, int p1);
    native boolean native_setStateShortCode(long p0, java.lang.String p1);
    native boolean native_setState(long p0, java.lang.String p1);
    native boolean native_setName(long p0, java.lang.String p1);
    native boolean native_setLongitude(long p0, double p1);
    native boolean native_setLatitude(long p0, double p1);
    native boolean native_setCountry(long p0, java.lang.String p1);
    native boolean native_setCity(long p0, java.lang.String p1);
    native boolean native_setAddress(long p0, java.lang.String p1);
    native GlintoLocation native_copy(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
