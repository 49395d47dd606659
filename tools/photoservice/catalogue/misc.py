"""Places near a point."""
from .api import api, fail, p_flag, p_float, p_int
from .dataset import PLACES
from .render import distance_km

NEAR_KM = 100       # localities farther away than this are not suggested


def centroid(lat, lon):
    return {"latitude": lat, "longitude": lon}


def locality_json(place):
    return {"woeid": place.woeid, "name": place.name, "town": place.name, "state": place.region,
            "stateshortcode": place.state_code, "zip": place.zip, "country": place.country,
            "centroid": centroid(place.lat, place.lon)}


def neighbourhood_json(place, nb):
    name, woeid, _, lat, lon = nb
    return {"woeid": woeid, "name": name, "town": place.name, "state": place.region,
            "stateshortcode": place.state_code, "zip": place.zip, "country": place.country,
            "centroid": centroid(lat, lon)}


@api("glinto.geocode.getSuggestions", required=("lat", "lon"),
     optional=("accuracy", "limit", "safe", "venues"))
def suggestions(ds, call):
    """Localities, neighbourhoods and (on request) venues near a point, nearest first."""
    lat = p_float(call, "lat", -90, 90, 3)
    lon = p_float(call, "lon", -180, 180, 4)
    if not 1 <= p_int(call, "accuracy", 16) <= 16:
        raise fail(5, "Not a valid accuracy")
    limit = min(max(p_int(call, "limit", 10), 1), 30)
    near = sorted((distance_km(lat, lon, c.lat, c.lon), c.key) for c in PLACES.values())
    cities = [PLACES[k] for d, k in near if d <= NEAR_KM][:limit]
    reply = {"suggestions": {"locality": [locality_json(c) for c in cities], "neighbourhood": []}}
    if not cities:
        return reply
    city = cities[0]
    nbs = sorted(city.neighbourhoods, key=lambda nb: distance_km(lat, lon, nb[3], nb[4]))
    reply["suggestions"]["neighbourhood"] = [neighbourhood_json(city, nb) for nb in nbs[:limit]]
    woe = neighbourhood_json(city, nbs[0]) if nbs else locality_json(city)
    woe["centroid"] = centroid(lat, lon)
    woe["streetname"] = ""
    reply["woe"] = woe
    if p_flag(call, "venues"):
        venues = sorted(city.venues, key=lambda v: distance_km(lat, lon, v[4], v[5]))
        reply["venues"] = {"venue": [
            {"id": vid, "woe_id": city.woeid, "name": name, "address": address, "city": city.name,
             "state": city.state_code, "postal_code": postal, "country": city.country,
             "latitude": vlat, "longitude": vlon}
            for vid, name, address, postal, vlat, vlon in venues[:limit]]}
    return reply
