// One directional light plus ambient.
uniform vec3 u_lightDirection;  // the way the light travels
uniform vec3 u_lightColor;
uniform vec3 u_ambientColor;

vec3 Lighting(vec3 normal) {
    float diffuse = max(dot(normalize(normal), -u_lightDirection), 0.0);
    return u_ambientColor + u_lightColor * diffuse;
}
